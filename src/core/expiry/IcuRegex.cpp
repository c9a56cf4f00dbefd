/*
 * Wraps ICU's regex engine for QString text. The constructor compiles the pattern once, and
 * forEachMatch() makes a new matcher for each call, so searching only reads the shared pattern.
 * firstMatch() is the same search stopped at its first hit. A pattern that failed to compile, a
 * matcher that could not be made and a spent time limit all show up as no further matches, not as
 * an error.
 */
#include "core/expiry/IcuRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

namespace quorvel {
namespace {

// In ICU's steps of the match engine, roughly milliseconds: enough for any e-mail a person
// pastes, far below what the user would notice as a hang.
constexpr int32_t searchTimeLimit = 50;

} // namespace

IcuRegex::IcuRegex(const QString& pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError {};
    // Borrows the buffer of `pattern` instead of copying it; false says that no terminating zero
    // is promised.
    const icu::UnicodeString source(
        false, reinterpret_cast<const UChar*>(pattern.utf16()), static_cast<int32_t>(pattern.size()));
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source, 0, parseError, status));
    if (U_SUCCESS(status))
        m_pattern = std::move(compiled);
}

// Defined here, where icu::RegexPattern is a complete type: the header only forward-declares it,
// and unique_ptr must be able to delete it.
IcuRegex::~IcuRegex() = default;
IcuRegex::IcuRegex(IcuRegex&&) noexcept = default;
IcuRegex& IcuRegex::operator=(IcuRegex&&) noexcept = default;

void IcuRegex::forEachMatch(QStringView text, const std::function<bool(const Match&)>& visit) const
{
    // start() and end() below give 32-bit offsets, which a longer text would overflow.
    if (!m_pattern || text.size() > INT32_MAX)
        return;
    UErrorCode status = U_ZERO_ERROR;
    // Reads the caller's UTF-16 in place: no copy, and offsets stay QString offsets.
    UText* input
        = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(status));
    if (U_FAILURE(status) || !matcher) {
        utext_close(input);
        return;
    }
    matcher->reset(input);
    matcher->setTimeLimit(searchTimeLimit, status);
    const int32_t groupCount = matcher->groupCount();
    // Reused for every match, so a visitor that wants to keep one must copy it, as firstMatch()
    // does.
    Match match;
    match.groups.resize(static_cast<size_t>(groupCount));
    // Running out of time turns status into a failure and ends the loop; matches already visited
    // stand.
    while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
        match.whole = { matcher->start(status), matcher->end(status) - matcher->start(status) };
        for (int32_t group = 1; group <= groupCount; ++group) {
            const int64_t start = matcher->start64(group, status);
            const int64_t end = matcher->end64(group, status);
            match.groups[static_cast<size_t>(group - 1)] = start < 0 ? Span {} : Span { start, end - start };
        }
        if (U_FAILURE(status) || !visit(match))
            break;
    }
    utext_close(input);
}

std::optional<IcuRegex::Match> IcuRegex::firstMatch(QStringView text) const
{
    std::optional<Match> first;
    forEachMatch(text, [&first](const Match& match) {
        first = match;
        return false;
    });
    return first;
}

QString IcuRegex::escaped(const QString& literal)
{
    // Letters and digits stay bare, since a backslash could give them a meaning of their own:
    // "a.b1" becomes "a\.b1".
    static const QString metacharacters = QStringLiteral("\\^$.|?*+()[]{}-/#&~ ");
    QString result;
    result.reserve(literal.size() * 2);
    for (const QChar c : literal) {
        if (metacharacters.contains(c))
            result.append(u'\\');
        result.append(c);
    }
    return result;
}

} // namespace quorvel
