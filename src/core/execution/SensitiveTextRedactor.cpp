#include "core/execution/SensitiveTextRedactor.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>

#include <limits>
#include <memory>
#include <utility>

namespace quorvel::SensitiveTextRedactor {
namespace {

// Case-insensitive matching closes [A-Z] over case: besides a-z it takes the long s (U+017F),
// which folds to s, and the Kelvin sign (U+212A), which folds to k.
bool isCaseClosedLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == 0x017F || c == 0x212A;
}

bool isDomainCharacter(char16_t c)
{
    return isCaseClosedLetter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

bool isLocalCharacter(char16_t c)
{
    return isDomainCharacter(c) || c == u'_' || c == u'%' || c == u'+';
}

const char16_t* units(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

std::unique_ptr<icu::RegexPattern> compiled(const char16_t* pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError {};
    std::unique_ptr<icu::RegexPattern> result(
        icu::RegexPattern::compile(icu::UnicodeString(pattern), UREGEX_CASE_INSENSITIVE, parseError, status));
    return U_SUCCESS(status) ? std::move(result) : nullptr;
}

// Every match replaced by `replacement`, or by the first group followed by it when `keepsGroup`.
// A compiled pattern is immutable and may be shared by threads; each call makes its own matcher.
QString replacedAll(
    const icu::RegexPattern* pattern, const QString& text, QStringView replacement, bool keepsGroup = false)
{
    if (!pattern || text.isEmpty() || text.size() > std::numeric_limits<int32_t>::max())
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input(false, units(text), int32_t(text.size()));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status))
        return text;
    QString out;
    qsizetype copied = 0;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (out.isEmpty())
            out.reserve(text.size());
        out += QStringView(text).sliced(copied, start - copied);
        if (keepsGroup) {
            const int32_t groupStart = matcher->start(1, status);
            const int32_t groupEnd = matcher->end(1, status);
            if (groupStart >= 0)
                out += QStringView(text).sliced(groupStart, groupEnd - groupStart);
        }
        out += replacement;
        copied = end;
    }
    if (U_FAILURE(status) || copied == 0)
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

const icu::RegexPattern* secretPattern()
{
    static const std::unique_ptr<icu::RegexPattern> pattern
        = compiled(u"(?i)\\b(api[_-]?key|token|secret|password)\\s*[:=]\\s*[^\\s]+");
    return pattern.get();
}

// The code point at `index` and the units it takes; a lone surrogate stands for itself.
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype index)
{
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(c, text[index + 1]), 2 };
    return { c.unicode(), 1 };
}

bool isDigitBefore(const QString& text, qsizetype index)
{
    if (index == 0)
        return false;
    qsizetype start = index - 1;
    if (text[start].isLowSurrogate() && start > 0 && text[start - 1].isHighSurrogate())
        --start;
    return u_isdigit(UChar32(codePointAt(text, start).first));
}

bool isPhoneFiller(char32_t c)
{
    return c == u' ' || c == u'.' || c == u'(' || c == u')' || c == u'/' || c == u'-';
}

// Where the address whose "@" is at `at` ends, or -1 when the text after it is no domain. The
// domain part backtracks to the last dot that two letters follow.
qsizetype addressEnd(const QString& text, qsizetype at)
{
    const qsizetype size = text.size();
    qsizetype domainEnd = at + 1;
    while (domainEnd < size && isDomainCharacter(text[domainEnd].unicode()))
        ++domainEnd;
    for (qsizetype dot = domainEnd - 3; dot >= at + 2; --dot) {
        if (text[dot] != u'.' || !isCaseClosedLetter(text[dot + 1].unicode())
            || !isCaseClosedLetter(text[dot + 2].unicode()))
            continue;
        qsizetype end = dot + 3;
        while (end < size && isCaseClosedLetter(text[end].unicode()))
            ++end;
        return end;
    }
    return -1;
}

} // namespace

QString redactEmailAddresses(const QString& text)
{
    const qsizetype size = text.size();
    QString out;
    qsizetype copied = 0; // text before this is in `out`, and no match may start before it
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        // Any start inside the run of address characters before "@" leads to the same domain, so
        // the leftmost match starts where that run starts.
        qsizetype start = at;
        while (start > copied && isLocalCharacter(text[start - 1].unicode()))
            --start;
        if (start == at)
            continue;
        const qsizetype end = addressEnd(text, at);
        if (end < 0)
            continue;
        if (out.isEmpty())
            out.reserve(size);
        out += QStringView(text).sliced(copied, start - copied);
        out += QStringLiteral("[email]");
        copied = end;
        at = end - 1;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

QString redactPhoneNumbers(const QString& text)
{
    const qsizetype size = text.size();
    QString out;
    qsizetype copied = 0;
    qsizetype index = 0;
    while (index < size) {
        const qsizetype start = index;
        qsizetype firstDigit = start + (text[start] == u'+' ? 1 : 0);
        if (firstDigit >= size || isDigitBefore(text, start)
            || !u_isdigit(UChar32(codePointAt(text, firstDigit).first))) {
            index += codePointAt(text, start).second;
            continue;
        }
        // The filler loop eats the whole run of digits and fillers, then gives back characters up
        // to the last digit, which needs at least seven characters between it and the first one.
        qsizetype position = firstDigit + codePointAt(text, firstDigit).second;
        qsizetype between = 0;
        qsizetype lastDigitEnd = -1;
        qsizetype betweenBeforeLastDigit = 0;
        while (position < size) {
            const auto [c, length] = codePointAt(text, position);
            const bool digit = u_isdigit(UChar32(c));
            if (!digit && !isPhoneFiller(c))
                break;
            if (digit) {
                lastDigitEnd = position + length;
                betweenBeforeLastDigit = between;
            }
            ++between;
            position += length;
        }
        if (lastDigitEnd < 0 || betweenBeforeLastDigit < 7) {
            // A later start inside this run ends at the same last digit with fewer characters
            // between, so none can match either.
            index = position;
            continue;
        }
        if (out.isEmpty())
            out.reserve(size);
        out += QStringView(text).sliced(copied, start - copied);
        out += QStringLiteral("[phone]");
        copied = index = lastDigitEnd;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

QString redactByExpressions(const QString& text)
{
    static const std::unique_ptr<icu::RegexPattern> email
        = compiled(u"[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}");
    static const std::unique_ptr<icu::RegexPattern> phone
        = compiled(u"(?<!\\d)(?:\\+?\\d[\\d .()/-]{7,}\\d)(?!\\d)");
    QString result = replacedAll(email.get(), text, u"[email]");
    result = replacedAll(secretPattern(), result, u"=[redacted]", true);
    return replacedAll(phone.get(), result, u"[phone]");
}

QString redact(const QString& text)
{
    QString result = redactEmailAddresses(text);
    result = replacedAll(secretPattern(), result, u"=[redacted]", true);
    return redactPhoneNumbers(result);
}

} // namespace quorvel::SensitiveTextRedactor
