// The span patterns are hand-written scanners so that they stay linear; here they are compared
// with the regular expressions they stand for, on many random texts made of their markers.
#include "core/markdown/DelimitedSpanPattern.h"
#include "core/markdown/MarkdownLinkPattern.h"
#include "core/markdown/UnicodeClass.h"

#include "MarkdownTestSupport.h"
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <unicode/regex.h>

#include <memory>

using namespace quorvel;

namespace {

// Every match as "<" + group 1 + "|" + group 2 + ">", through the regular-expression engine.
QString replacedByRegex(const char16_t* pattern, const QString& text)
{
    // ICU calls do nothing once this holds a failure, so one status runs through the whole
    // function: a pattern that does not compile makes find() report no match, and the text comes
    // back unchanged beside the failed expectation.
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string instead of copying it, so it is a named local, declared
    // before the matcher and destroyed after it.
    const icu::UnicodeString input(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    std::unique_ptr<icu::RegexMatcher> matcher(
        new icu::RegexMatcher(icu::UnicodeString(pattern), input, 0, status));
    EXPECT_TRUE(U_SUCCESS(status));
    QString result;
    int32_t copied = 0;
    // A group that took no part in the match starts at -1 and reads as empty. ICU counts in UTF-16
    // units, as QString does, so its offsets fit mid() unchanged.
    const auto group = [&](int32_t n) {
        const int32_t start = matcher->start(n, status);
        return start < 0 ? QString() : text.mid(start, matcher->end(n, status) - start);
    };
    while (matcher->find(status)) {
        result += text.mid(copied, matcher->start(status) - copied);
        result += u'<' + group(1) + u'|' + (matcher->groupCount() > 1 ? group(2) : QString()) + u'>';
        copied = matcher->end(status);
    }
    return result + text.mid(copied);
}

// bounded() excludes its limit, so a text has 0 to 23 characters and the empty text is tried too.
QString randomText(QRandomGenerator& random, QStringView alphabet)
{
    QString text;
    const int length = int(random.bounded(24));
    for (int i = 0; i < length; ++i)
        text += alphabet[random.bounded(int(alphabet.size()))];
    return text;
}

} // namespace

TEST(SpanPatterns, MatchTheirRegularExpressions)
{
    struct PatternCase {
        DelimitedSpanPattern pattern;
        const char16_t* regex;
    };
    // The second string of a pattern plays the part of the characters its content may not hold:
    // "$\n" beside [^$\n], and the line terminators beside the dot, which does not match them.
    const PatternCase cases[] = {
        { { u"`", u"`" }, u"`([^`]+)`" },
        { { u"$", u"$\n" }, u"\\$([^$\\n]+?)\\$" },
        { { u"**", UnicodeClass::lineTerminators }, u"\\*\\*(.+?)\\*\\*" },
        { { u"__", UnicodeClass::lineTerminators }, u"__(.+?)__" },
        { { u"*", UnicodeClass::lineTerminators }, u"\\*(.+?)\\*" },
        { { u"_", UnicodeClass::lineTerminators }, u"_(.+?)_" },
    };
    // The fixed seed gives the same texts on each run, so a mismatch can be repeated.
    QRandomGenerator random(20240601);
    for (const PatternCase& row : cases) {
        for (int round = 0; round < 4000; ++round) {
            const QString text = randomText(random, u"`$*_a \n\u2028\v\u0085");
            const QString replaced = row.pattern.replaceAll(
                text, [](const SpanMatch& match) -> QString { return u'<' + match.content + u"|>"; });
            ASSERT_EQ(replaced, replacedByRegex(row.regex, text))
                << QString::fromUtf16(row.regex).toStdString() << " on " << text.toStdString();
        }
    }
}

TEST(SpanPatterns, LinkMatchesItsRegularExpression)
{
    QRandomGenerator random(7);
    // Both groups may be empty and may span lines, so "[]()" has to be replaced as well as
    // "[a](a)".
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(random, u"[]()a\n");
        const QString replaced = MarkdownLinkPattern::replaceAll(text,
            [](const LinkMatch& link) -> QString { return u'<' + link.text + u'|' + link.target + u'>'; });
        ASSERT_EQ(replaced, replacedByRegex(u"\\[([^\\]]*)\\]\\(([^)]*)\\)", text)) << text.toStdString();
    }
}
