#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// Finds installed applications by name, by the pinyin of a Chinese name (as one word or as
// initials) and by the initials of a name's words. Built once per catalogue load, off the main
// thread; immutable afterwards, so it can be handed to and read from any thread.
class AppSearchIndex {
public:
    struct Entry {
        QString name; // as shown
        QString path; // the .desktop file

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    AppSearchIndex() = default;
    explicit AppSearchIndex(const QList<Entry>& apps);

    qsizetype size() const { return m_entries.size(); }

    // At most `limit` applications, best first; ties keep the catalogue's order. A blank query
    // finds nothing. The query itself is not romanized: Chinese in the query matches names only.
    // Scores: 100 the query equals the lower-cased name, a full pinyin or initials; 80, 70, 60 it
    // begins the name, a full pinyin, initials; 40, 30, 20 it occurs inside them.
    QList<Entry> search(const QString& query, int limit) const;

    // The score of one entry for a query, 0 for no hit; for tests.
    int score(qsizetype position, const QString& query) const;

private:
    enum class KeyKind : std::uint8_t { name, fullPinyin, initials };
    struct Key {
        std::uint32_t begin; // byte range of the key in m_keys
        std::uint32_t end;
        std::uint32_t entry;
        KeyKind kind;
    };
    struct Hit {
        int score;
        qsizetype position;
    };

    void addKey(const QString& text, KeyKind kind, std::uint32_t entry);
    // Every hit whose keys lie in the byte range, in entry order, with its best score.
    std::vector<Hit> hits(
        const std::string& needle, std::size_t from, std::size_t to, std::size_t firstKey) const;

    QList<Entry> m_entries;
    // Every key of every entry in one UTF-8 text, each followed by a separator, so that a
    // keystroke is one fast scan of one buffer; where an occurrence sits tells the rule it meets.
    std::string m_keys;
    std::vector<Key> m_keyTable; // in buffer order
    std::vector<std::size_t> m_firstKeyOfEntry;
};

} // namespace quorvel
