#pragma once

#include "core/clipboard/ClipboardEntry.h"

#include <QByteArrayView>

#include <optional>

namespace quorvel {

// Reads the history file straight from its bytes into entries, in one pass: no document tree
// in between and one conversion of each text, which matters because the texts are nearly the
// whole of a large history. It takes what the general JSON reader and the entries' typed
// reading take together: white space anywhere, keys in any order, escapes, members it does not
// know (of any shape, skipped), null for an absent member, and a member given twice counts with
// its last value. All or nothing: bytes that are not a JSON array of readable entries (invalid
// UTF-8, bad syntax, one unreadable element) give nothing.
class ClipboardHistoryReader {
public:
    static std::optional<ClipboardEntryList> read(QByteArrayView bytes);

private:
    // What a member's last occurrence held: nothing or null, a value of the expected type, or
    // something else (which makes the element unreadable).
    enum class Seen { absent, readable, unreadable };
    template <typename T> struct Member {
        Seen seen = Seen::absent;
        T value {};
        bool readable() const { return seen == Seen::readable; }
    };
    struct Number {
        double value = 0;
        std::optional<qint64> exact; // an integer literal that 64 bits hold
    };

    explicit ClipboardHistoryReader(QByteArrayView bytes);

    std::optional<ClipboardEntryList> entries();
    // The element's entry, or none when it is unreadable; false on bad syntax.
    bool entry(std::optional<ClipboardEntry>& entry);
    // Each of the following reads one value (`depth`: the nesting a container there would have)
    // into its member, moves past it, and is false on bad syntax.
    bool asset(Member<ClipboardImageAsset>& asset, int depth);
    template <typename Body> bool members(int depth, Body body);
    bool text(Member<CompactText>& member, int depth);
    bool flag(Member<bool>& member, int depth);
    bool date(Member<QDateTime>& member, int depth);
    bool integer(Member<qint64>& member, int depth);
    template <typename T> bool nullOrOther(Member<T>& member, int depth);

    // The string's text in UTF-8; `m_loneSurrogate` tells whether an escape spelled a surrogate
    // without its partner, which UTF-8 cannot hold (U+FFFD stands in for it).
    std::optional<QByteArray> string();
    bool appendEscape(QByteArray& text);
    std::optional<char16_t> hexUnit();
    std::optional<Number> number();
    bool skipValue(int depth);
    bool skipArray(int depth);
    bool literal(QByteArrayView word);
    void skipSpace();
    char peek() const { return m_at < m_end ? *m_at : '\0'; }
    bool consume(char c);

    const char* m_at;
    const char* m_end;
    bool m_loneSurrogate = false;
};

} // namespace quorvel
