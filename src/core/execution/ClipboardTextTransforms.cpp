/*
 * Turns one piece of clipboard text into another: white-space clean-up, case changes, line
 * sorting, percent encoding and decoding, and JSON layout. Each function builds a new string and
 * keeps nothing between calls, so no call order matters. Case changes go through one helper that
 * manages ICU's output buffer, and title case feeds it word by word. Both JSON functions share a
 * wrapper that turns failures into ActionRegistryError, while the case, sorting and URL functions
 * hand the input back when they cannot process it.
 */
#include "core/execution/ClipboardTextTransforms.h"

#include "core/execution/ActionRegistryError.h"
#include "core/execution/JsonReformatter.h"
#include "core/execution/UnicodeText.h"

#include <QStringDecoder>

#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <QStringList>

#include <limits>
#include <memory>
#include <numeric>
#include <string_view>

namespace quorvel::ClipboardTextTransforms {
namespace {

// Qt and ICU both use UTF-16 units, so no copy is made. A view need not end in a null, so callers
// must pass the length along with this pointer.
const char16_t* units(QStringView text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// Case mapping with the root locale: the same result whatever the user's language. The output
// may grow (one character can become three), so a short buffer is retried at the needed size.
template <typename Mapping> QString mapped(QStringView text, Mapping mapping)
{
    // ICU counts in int32_t. Capping the input at a quarter of that range leaves room for
    // threefold growth, so neither the casts nor the needed length can overflow; longer text comes
    // back unmapped.
    if (text.isEmpty() || text.size() > std::numeric_limits<int32_t>::max() / 4)
        return text.toString();
    QString out(text.size() + text.size() / 8 + 16, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = mapping(units(text), int32_t(text.size()), reinterpret_cast<char16_t*>(out.data()),
        int32_t(out.size()), status);
    // On overflow ICU still returns the length it needs. Sixteen characters that each become three
    // need 48 units, but the first buffer has 16 + 2 + 16 = 34, so it grows to 48 and the mapping
    // runs again. The status must be reset first, because ICU functions do nothing when handed a
    // failed one.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(length);
        status = U_ZERO_ERROR;
        length = mapping(units(text), int32_t(text.size()), reinterpret_cast<char16_t*>(out.data()),
            int32_t(out.size()), status);
    }
    if (U_FAILURE(status))
        return text.toString();
    out.resize(length);
    return out;
}

// A hyphen starts no new word: "well-KNOWN" becomes "Well-known".
QString titleCasedWord(QStringView word)
{
    // The whole word is one title-casing unit and its first character is the one changed, even
    // when it is no letter, so "(hello" stays "(hello".
    return mapped(word,
        [](const char16_t* source, int32_t length, char16_t* target, int32_t capacity, UErrorCode& status) {
            return icu::CaseMap::toTitle("", U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT,
                nullptr, source, length, target, capacity, nullptr, status);
        });
}

// Decides which characters urlEncoded leaves as they are. Letters, marks and digits of other
// scripts stay readable, so "é" is kept while a space becomes "%20". "%" is not allowed and
// becomes "%25", which keeps it apart from the escapes.
bool isAllowedInURL(char32_t codePoint)
{
    if (codePoint < 0x80) {
        const char c = char(codePoint);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~';
    }
    return (U_GET_GC_MASK(UChar32(codePoint)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// Accepts both cases of hex digit; -1 marks any other character, which urlDecoded takes as a
// malformed escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString reserializeJSON(const QString& text, bool pretty)
{
    using Case = ActionRegistryError::Case;
    // Checked before parsing because JsonReformatter does not look for broken surrogates among a
    // string's unescaped characters, and so that the user gets the encoding error rather than the
    // JSON one.
    if (!UnicodeText::isEncodable(text))
        throw ActionRegistryError::withReason(Case::transformFailed, L10nKey::actionErrorInvalidUTF8);
    std::optional<QString> written = JsonReformatter::reformatted(text, pretty);
    if (!written)
        throw ActionRegistryError::withReason(Case::transformFailed, L10nKey::actionErrorInvalidJSON);
    return *std::move(written);
}

// ICU reads the C and POSIX locales as en_US_POSIX, whose tailoring orders code points and so puts
// every capital before every small letter; such a user asked for no language's order, so the root
// order serves.
icu::Locale collationLocale()
{
    const icu::Locale& user = icu::Locale::getDefault();
    const std::string_view variant = user.getVariant();
    const std::string_view language = user.getLanguage();
    if (variant == "POSIX" || language.empty() || language == "c" || language == "posix")
        return icu::Locale::getRoot();
    return user;
}

} // namespace

QString cleanText(const QString& text)
{
    // The output is never longer than the input, so it is written straight into one buffer.
    QString out(text.size(), Qt::Uninitialized);
    QChar* target = out.data();
    qsizetype written = 0;
    bool previousWasEmpty = false;
    bool pendingEmptyLine = false; // written only when a non-empty line follows
    for (const QStringView untrimmed : UnicodeText::lines(text)) {
        const QStringView line = untrimmed.trimmed();
        if (line.isEmpty()) {
            // An empty line counts only once some text has been written, which drops leading ones.
            // It is merely noted here, so trailing ones vanish too: "\na\n\n\nb\n\n" becomes
            // "a\n\nb".
            pendingEmptyLine = pendingEmptyLine || (written > 0 && !previousWasEmpty);
            previousWasEmpty = true;
            continue;
        }
        // The line break goes before a line, not after it, so the result never ends in one.
        if (written > 0)
            target[written++] = u'\n';
        if (pendingEmptyLine)
            target[written++] = u'\n';
        pendingEmptyLine = false;
        previousWasEmpty = false;
        // Only spaces and tabs fold; other white space inside the line stays as it is.
        bool inGap = false;
        for (const QChar c : line) {
            if (c == u' ' || c == u'\t') {
                inGap = true;
                continue;
            }
            // The line is already trimmed, so a gap always has a character after it and no space
            // is left over at the end.
            if (inGap)
                target[written++] = u' ';
            inGap = false;
            target[written++] = c;
        }
    }
    out.truncate(written);
    return out;
}

QString uppercased(const QString& text)
{
    // The empty locale name selects ICU's root rules. Length can change: "straße" becomes
    // "STRASSE".
    return mapped(text,
        [](const char16_t* source, int32_t length, char16_t* target, int32_t capacity, UErrorCode& status) {
            return icu::CaseMap::toUpper("", 0, source, length, target, capacity, nullptr, status);
        });
}

QString lowercased(const QString& text)
{
    // The text is mapped as a whole because lower case can depend on the neighbours: a capital
    // sigma at the end of a word becomes the final form.
    return mapped(text,
        [](const char16_t* source, int32_t length, char16_t* target, int32_t capacity, UErrorCode& status) {
            return icu::CaseMap::toLower("", 0, source, length, target, capacity, nullptr, status);
        });
}

QString titleCased(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    const qsizetype size = text.size();
    qsizetype index = 0;
    while (index < size) {
        const qsizetype start = index;
        // The text is cut into alternating runs of white space and of other characters. White
        // space is copied exactly, so spacing and line breaks survive.
        const bool space = UnicodeText::isWhiteSpaceOrNewline(text[index]);
        while (index < size && UnicodeText::isWhiteSpaceOrNewline(text[index]) == space)
            ++index;
        const QStringView run = QStringView(text).sliced(start, index - start);
        if (space)
            out += run;
        else
            out += titleCasedWord(run);
    }
    return out;
}

QString sortedLines(const QString& text)
{
    const QList<QStringView> lines = UnicodeText::lines(text);
    UErrorCode status = U_ZERO_ERROR;
    // The user's own collation order; secondary strength tells accents apart but not case.
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(collationLocale(), status));
    if (U_FAILURE(status) || !collator)
        return text;
    collator->setStrength(icu::Collator::SECONDARY);

    // Most lines differ within a few characters, and the collator skips a shared prefix quickly,
    // so comparing pairs is cheaper than building a full sort key for every line.
    std::vector<qsizetype> order(size_t(lines.size()));
    // Line numbers are sorted rather than the lines themselves. With a stable sort and case
    // ignored, "b", "A", "a" comes out as "A", "a", "b".
    std::iota(order.begin(), order.end(), 0);
    const auto collated = [&](qsizetype a, qsizetype b) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        const QStringView left = lines[a];
        const QStringView right = lines[b];
        return collator->compare(units(left), int32_t(std::min<qsizetype>(left.size(), INT32_MAX)),
                   units(right), int32_t(std::min<qsizetype>(right.size(), INT32_MAX)), compareStatus)
            == UCOL_LESS;
    };
    std::stable_sort(order.begin(), order.end(), collated);

    QString out;
    out.reserve(text.size());
    for (size_t position = 0; position < order.size(); ++position) {
        if (position > 0)
            out += u'\n';
        out += lines[order[position]];
    }
    return out;
}

QString urlEncoded(const QString& text)
{
    if (!UnicodeText::isEncodable(text))
        return text;
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() + text.size() / 4);
    const qsizetype size = text.size();
    for (qsizetype index = 0; index < size;) {
        char32_t codePoint = text[index].unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(codePoint)) {
            // The read at index + 1 has no bounds check; it relies on isEncodable having refused a
            // high surrogate without its partner.
            codePoint = QChar::surrogateToUcs4(text[index], text[index + 1]);
            length = 2;
        }
        if (isAllowedInURL(codePoint)) {
            out += QStringView(text).sliced(index, length);
        } else {
            // UTF-8 by hand: the lead byte carries the top bits and each following byte six more.
            // U+20AC takes the three-byte branch and gives E2 82 AC, written as "%E2%82%AC".
            char utf8[4];
            int used = 0;
            if (codePoint < 0x80) {
                utf8[used++] = char(codePoint);
            } else if (codePoint < 0x800) {
                utf8[used++] = char(0xC0 | (codePoint >> 6));
                utf8[used++] = char(0x80 | (codePoint & 0x3F));
            } else if (codePoint < 0x10000) {
                utf8[used++] = char(0xE0 | (codePoint >> 12));
                utf8[used++] = char(0x80 | ((codePoint >> 6) & 0x3F));
                utf8[used++] = char(0x80 | (codePoint & 0x3F));
            } else {
                utf8[used++] = char(0xF0 | (codePoint >> 18));
                utf8[used++] = char(0x80 | ((codePoint >> 12) & 0x3F));
                utf8[used++] = char(0x80 | ((codePoint >> 6) & 0x3F));
                utf8[used++] = char(0x80 | (codePoint & 0x3F));
            }
            for (int byte = 0; byte < used; ++byte) {
                const unsigned char value = static_cast<unsigned char>(utf8[byte]);
                out += u'%';
                out += QLatin1Char(hex[value >> 4]);
                out += QLatin1Char(hex[value & 0xF]);
            }
        }
        index += length;
    }
    return out;
}

QString urlDecoded(const QString& text)
{
    if (!text.contains(u'%') || !UnicodeText::isEncodable(text))
        return text;
    // Bytes are collected first and decoded together at the end, since one character may span
    // several escapes: "%C3%A9" is two bytes but the single character "é".
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype index = 0; index < utf8.size(); ++index) {
        const char c = utf8[index];
        if (c != '%') {
            bytes += c;
            continue;
        }
        // An escape cut off by the end of the text gives -1, and a bad first digit makes low -1 as
        // well, so the one test below covers each case. "100%" therefore comes back unchanged.
        const int high = index + 2 < utf8.size() ? hexValue(utf8[index + 1]) : -1;
        const int low = high >= 0 ? hexValue(utf8[index + 2]) : -1;
        if (low < 0)
            return text;
        bytes += char(high * 16 + low);
        index += 2;
    }
    if (!QUtf8StringView(bytes).isValidUtf8())
        return text;
    // QString::fromUtf8 drops a leading byte-order mark; an encoded one is the user's character.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString prettyPrintedJSON(const QString& text)
{
    return reserializeJSON(text, true);
}

QString minifiedJSON(const QString& text)
{
    return reserializeJSON(text, false);
}

} // namespace quorvel::ClipboardTextTransforms
