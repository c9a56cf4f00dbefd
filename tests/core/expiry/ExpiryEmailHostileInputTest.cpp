/*
 * Feeds the mail parser very long, repetitive or malformed text and checks that it answers within
 * a time limit, and that it reads no further than its maximum input length.
 */
#include "ExpiryTestSupport.h"
#include "core/expiry/ExpiryEmailParser.h"
#include "core/expiry/MonthDayDateDetector.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace quorvel;
using namespace quorvel::expirytest;

namespace {

#ifndef __has_feature
// Compilers without this macro would fail on the condition below, so it is made to answer 0 there.
#define __has_feature(feature) 0
#endif
// Instrumented builds run several times slower.
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr qint64 hostileInputMilliseconds = 30000;
#else
constexpr qint64 hostileInputMilliseconds = 3000;
#endif

// Used as a count of UTF-16 units, so such a text takes twice as many bytes.
constexpr qsizetype oneMebibyte = 1024 * 1024;

// Makes one copy more than the division gives, then cuts to the exact length; the last piece may
// be partial. `piece` must not be empty, as its size is the divisor.
QString repeated(const QString& piece, qsizetype totalLength)
{
    return piece.repeated(totalLength / piece.size() + 1).left(totalLength);
}

QString randomUtf16(qsizetype length)
{
    // A fixed seed gives the same text in each run, so a failure can be repeated. The full 16-bit
    // range includes unpaired surrogates.
    QRandomGenerator random(16);
    QString text(length, Qt::Uninitialized);
    for (QChar& c : text)
        c = QChar(static_cast<char16_t>(random.bounded(0x10000)));
    return text;
}

} // namespace

TEST(ExpiryEmailHostileInput, HugeAndRepetitiveTextIsAnsweredQuickly)
{
    const ExpiryCalendar calendar = berlin();
    const QDateTime asOf = berlinTime(2026, 12, 13, 15);
    // A fixed today keeps the result independent of the clock.
    const MonthDayDateDetector detector([] { return QDate(2026, 12, 13); });
    const QList<std::pair<const char*, QString>> inputs = {
        { "digits", QString(oneMebibyte, u'7') },
        { "digits and commas", repeated(u"1,"_qs, oneMebibyte) },
        { "yen then digits", u"¥"_qs + QString(oneMebibyte, u'9') },
        { "dates", repeated(u"到期 2027-01-05 "_qs, oneMebibyte) },
        { "english dates", repeated(u"renews Jan 5, 2027 "_qs, oneMebibyte) },
        { "month names", repeated(u"March 5 "_qs, oneMebibyte) },
        { "your and spaces", u"Your "_qs + QString(oneMebibyte, u' ') + u"A"_qs },
        { "brackets", repeated(u"【"_qs, oneMebibyte) },
        { "han", repeated(u"会员订阅服务"_qs, oneMebibyte) },
        { "header lines", repeated(u"Date: x\n"_qs, oneMebibyte) },
        { "lone surrogates", repeated(QString(QChar(0xD800)), oneMebibyte) },
        { "random UTF-16", randomUtf16(oneMebibyte) },
        { "one line of letters", QString(oneMebibyte, u'a') },
    };
    for (const auto& [name, text] : inputs) {
        QElapsedTimer timer;
        timer.start();
        const ParsedExpiryDraft draft = ExpiryEmailParser::parse(text, asOf, calendar, detector);
        // Generous for a loaded machine; a search without the time limit takes minutes here.
        EXPECT_LT(timer.elapsed(), hostileInputMilliseconds) << name;
        // An amount without its currency, or the reverse, would be half a price, so both are found
        // or neither.
        EXPECT_EQ(draft.amount.has_value(), draft.currency.has_value()) << name;
    }
}

TEST(ExpiryEmailHostileInput, OnlyTheFirst64KiBAreRead)
{
    const ExpiryCalendar calendar = berlin();
    const NullDateDetector noDetector;
    // Exactly the maximum length, so the date and price after it begin at the first unit that is
    // not read.
    const QString padding(ExpiryEmailParser::maxInputLength, u' ');
    const ParsedExpiryDraft beyond = ExpiryEmailParser::parse(
        padding + u"到期 2030-01-01 ¥99"_qs, berlinTime(2026, 12, 13), calendar, noDetector);
    EXPECT_TRUE(beyond.isEmpty());
    const ParsedExpiryDraft within = ExpiryEmailParser::parse(
        u"到期 2030-01-01 ¥99"_qs + padding, berlinTime(2026, 12, 13), calendar, noDetector);
    // The same text in front of the padding is found, which shows that its position made the
    // difference above.
    EXPECT_EQ(within.amount, 99);
    EXPECT_EQ(within.date, calendar.startOfDay(QDate(2030, 1, 1)));
}
