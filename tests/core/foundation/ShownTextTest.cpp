#include "core/foundation/ShownText.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct Case {
    const char* name;
    QString text;
    qsizetype limit;
    QString shown;
};

QString repeated(const QString& piece, qsizetype times)
{
    return piece.repeated(times);
}

TEST(ShownTextTest, CutsAtWholeCharactersWithAnEllipsis)
{
    const QString ellipsis(QChar(0x2026));
    const QString emoji = QStringLiteral("\U0001F600"); // a surrogate pair
    const QString family
        = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 8 units, one character
    const QString accented = QStringLiteral("e\u0301"); // e and a combining acute
    const QString heavy
        = QStringLiteral("a") + repeated(QStringLiteral("\u0301"), 50); // one character, 51 units
    const Case cases[] = {
        { "empty", QString(), 5, QString() },
        { "fits", QStringLiteral("abc"), 3, QStringLiteral("abc") },
        { "one over", QStringLiteral("abcd"), 3, QStringLiteral("abc") + ellipsis },
        { "Chinese", QStringLiteral("快捷键绑定列表"), 4, QStringLiteral("快捷键绑") + ellipsis },
        { "pairs stay whole", repeated(emoji, 4), 3, repeated(emoji, 3) + ellipsis },
        // Kept whole, and counted at its units against the bound of the limit's four units each.
        { "a joined emoji is one character", repeated(family, 2) + QStringLiteral("x"), 2,
            family + ellipsis },
        { "accents stay on their letter", repeated(accented, 5), 2, repeated(accented, 2) + ellipsis },
        // Four units a character at most: the long character is cut between code points.
        { "a character of many code points", heavy + QStringLiteral("b"), 3,
            QStringLiteral("a") + repeated(QStringLiteral("\u0301"), 11) + ellipsis },
        // One character of six units (a combining stem outside the basic plane), cut at four.
        { "a pair is not split by the unit bound", QStringLiteral("a\u0301\u0301\U0001D165\u0301"), 1,
            QStringLiteral("a\u0301\u0301") + ellipsis },
        { "a lone surrogate counts as one", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("bc"), 2,
            QStringLiteral("a") + QChar(0xD800) + ellipsis },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownText::elided(c.text, c.limit), c.shown) << c.name;
}

TEST(ShownTextTest, AHugeTextIsCutWithoutReadingItAll)
{
    const QString title = QString(3'000'000, QLatin1Char('x'));
    QElapsedTimer timer;
    timer.start();
    const QString shown = ShownText::elided(title);
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_EQ(shown, QString(ShownText::nameLimit, QLatin1Char('x')) + QChar(0x2026));
}

} // namespace
