/*
 * Keeps finished code and formula spans in lists while the text carries short placeholders with
 * their list indexes. Typed text must be shielded before the first placeholder goes in, and
 * restored comes last. The lists only grow, so an index stays valid as long as the object lives.
 * Shielding, unshielding and both replacements share one scanner, rewritten, which stops only at
 * reserved characters.
 */
#include "core/markdown/InlineSpans.h"

namespace quorvel {

namespace {

// These five values must stay consecutive, with codeOpen first and shield last: isReserved tests
// them as one range, and shielding turns the distance from codeOpen into a letter from a to e.
constexpr char16_t codeOpen = 0xE000;
constexpr char16_t codeClose = 0xE001;
constexpr char16_t formulaOpen = 0xE002;
constexpr char16_t formulaClose = 0xE003;
constexpr char16_t shield = 0xE004;

bool isReserved(QChar c)
{
    return c.unicode() >= codeOpen && c.unicode() <= shield;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The span that the placeholder opening at `start` stands for; `next` moves past its closing
// character. Null, with `next` unchanged, when the text there is no placeholder of `spans`.
const QString* placeholderSpan(QStringView text, qsizetype* next, char16_t close, const QStringList& spans)
{
    // Reading stops once the number reaches the count of spans, so a long row of digits cannot
    // overflow. With 13 spans, the digits 12 give 1, then 12, which is in range.
    qsizetype index = 0;
    qsizetype position = *next + 1;
    while (position < text.size() && isAsciiDigit(text[position]) && index < spans.size())
        index = index * 10 + (text[position++].unicode() - u'0');
    if (position == *next + 1 || position >= text.size() || text[position] != QChar(close)
        || index >= spans.size())
        return nullptr;
    *next = position + 1;
    return &spans.at(index);
}

// Copies `text`; at each character of the reserved range, `rewrite(result, text, at)` may append
// a replacement and return the position after what it replaced, or return `at` to keep the
// character as it is.
template <typename Rewrite> QString rewritten(QStringView text, Rewrite rewrite)
{
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < text.size();) {
        if (!isReserved(text[at])) {
            ++at;
            continue;
        }
        if (result.isEmpty())
            result.reserve(text.size() + text.size() / 4);
        // The text before the reserved character has to go in before rewrite appends its
        // replacement. If rewrite keeps the character, copied still points at it and the next copy
        // includes it.
        result += text.sliced(copied, at - copied);
        copied = at;
        const qsizetype next = rewrite(result, text, at);
        if (next > at)
            copied = next;
        // Steps at least one character on, or a kept character would be visited forever.
        at = std::max(next, at + 1);
    }
    result += text.sliced(copied);
    return result;
}

// Appends the character that the shielded pair at `at` stands for; the position after the pair.
qsizetype unshield(QString& result, QStringView text, qsizetype at)
{
    // A shield with nothing after it has no letter to decode and is kept.
    if (text[at] != QChar(shield) || at + 1 >= text.size())
        return at;
    result += QChar(codeOpen + (text[at + 1].unicode() - u'a'));
    return at + 2;
}

} // namespace

QString InlineSpans::shielded(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), isReserved))
        return text;
    return rewritten(text, [](QString& result, QStringView text, qsizetype at) {
        result += QChar(shield);
        // U+E002 is 2 past codeOpen and becomes the shield followed by c; unshield adds the 2
        // back.
        result += QChar(u'a' + (text[at].unicode() - codeOpen));
        return at + 1;
    });
}

QString InlineSpans::unshielded(QStringView text)
{
    return rewritten(
        text, [](QString& result, QStringView text, qsizetype at) { return unshield(result, text, at); });
}

QString InlineSpans::placeholder(char16_t open, qsizetype index, char16_t close)
{
    char16_t digits[24];
    char16_t* start = std::end(digits);
    // The digits are filled in from the end of the buffer. The body runs at least once, so index 0
    // gives the digit 0; placeholderSpan rejects a placeholder without digits.
    do {
        *--start = char16_t(u'0' + index % 10);
        index /= 10;
    } while (index > 0);
    return QChar(open) + QStringView(start, std::end(digits)) + QChar(close);
}

QString InlineSpans::setAsideCode(const QString& escapedContent)
{
    // The content must already be escaped, because restored puts it between the code tags
    // unchanged.
    m_codeSpans.append(escapedContent);
    return placeholder(codeOpen, m_codeSpans.size() - 1, codeClose);
}

QString InlineSpans::setAsideFormula(const QString& markup, const QString& escapedWrittenForm)
{
    // Both lists grow together so that one index finds the markup and the written form of the same
    // formula.
    m_formulaSpans.append(markup);
    m_writtenFormulas.append(escapedWrittenForm);
    return placeholder(formulaOpen, m_formulaSpans.size() - 1, formulaClose);
}

QString InlineSpans::withFormulasAsWritten(QStringView text) const
{
    // Code placeholders and shielded pairs are returned unchanged here and stay in the text for
    // restored.
    return rewritten(text, [&](QString& result, QStringView text, qsizetype at) {
        qsizetype next = at;
        if (const QString* written = text[at] == QChar(formulaOpen)
                ? placeholderSpan(text, &next, formulaClose, m_writtenFormulas)
                : nullptr)
            result += *written;
        return next;
    });
}

QString InlineSpans::restored(QStringView text) const
{
    return rewritten(text, [&](QString& result, QStringView text, qsizetype at) {
        qsizetype next = at;
        const char16_t c = text[at].unicode();
        if (const QString* code
            = c == codeOpen ? placeholderSpan(text, &next, codeClose, m_codeSpans) : nullptr) {
            result += u"<code>";
            result += *code;
            result += u"</code>";
        } else if (const QString* formula
            = c == formulaOpen ? placeholderSpan(text, &next, formulaClose, m_formulaSpans) : nullptr) {
            result += *formula;
        } else if (c == shield) {
            // Unshielding belongs to this same pass: done earlier, it would let typed characters
            // pass for placeholders.
            next = unshield(result, text, at);
        }
        return next;
    });
}

} // namespace quorvel
