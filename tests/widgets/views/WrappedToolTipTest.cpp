#include "app/views/WrappedToolTip.h"

#include "app/editor/KeyTile.h"
#include "core/foundation/ShownText.h"
#include "core/l10n/L10n.h"
#include "support/EventWait.h"
#include "widgets/editor/KeyGridTestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const QChar breakChance(0x200B);

QLabel* shownTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    }
    return nullptr;
}

} // namespace

TEST(WrappedToolTip, TipsBecomeRichTextWithBreakChancesAndAreCutShort)
{
    EXPECT_TRUE(WrappedToolTip::richText({}).isEmpty());

    const QString escaped = WrappedToolTip::richText(QStringLiteral("Tom & <Jerry>\nsecond line"));
    EXPECT_TRUE(Qt::mightBeRichText(escaped));
    EXPECT_TRUE(escaped.contains(QStringLiteral("Tom &amp; &lt;Jerry&gt;\nsecond line")));

    // A word longer than a line gets a break chance every run; words between spaces none.
    const QString word(100, u'x');
    EXPECT_EQ(WrappedToolTip::richText(word).count(breakChance), 2);
    EXPECT_EQ(WrappedToolTip::richText(QStringLiteral("short words only here")).count(breakChance), 0);

    // Past the longest text the rest gives way to an ellipsis, never half a surrogate pair.
    QString emoji;
    for (int i = 0; i < 400; ++i)
        emoji += QString::fromUtf8("😀 ");
    const QString cut = WrappedToolTip::richText(emoji);
    EXPECT_TRUE(cut.contains(QString::fromUtf8("…")));
    EXPECT_LT(cut.size(), emoji.size());
    for (qsizetype i = 0; i + 1 < cut.size(); ++i)
        EXPECT_FALSE(cut.at(i).isHighSurrogate() && !cut.at(i + 1).isLowSurrogate()) << i;
}

TEST(WrappedToolTip, AVeryLongTitleShowsATipInsideTheScreen)
{
    // One title of 3,000 characters, without a space in English, with spaces between Chinese
    // phrases: both wrap within the screen.
    for (const QString& title : { QString(3000, u'w'), QString::fromUtf8("很长的标题 ").repeated(500) }) {
        KeyTile tile(56);
        ActionBinding binding = test::keyBinding(QStringLiteral("q"), title);
        tile.configure(QStringLiteral("q"), binding, true);
        // What assistive tools read stays plain text: the title as every view shows it, cut.
        EXPECT_EQ(tile.toolTip(), ShownText::elided(title));
        tile.show();
        QHelpEvent help(QEvent::ToolTip, QPoint(20, 20), tile.mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(&tile, &help);
        ASSERT_TRUE(processEventsUntil([] { return shownTip() != nullptr; }));
        const QLabel* tip = shownTip();
        const QRect screen = tile.screen()->geometry();
        EXPECT_TRUE(screen.contains(tip->geometry()))
            << tip->geometry().width() << "x" << tip->geometry().height();
        EXPECT_LE(tip->width(), screen.width() * 3 / 4);
        QToolTip::hideText();
        ASSERT_TRUE(processEventsUntil([] { return shownTip() == nullptr; }));
    }
}
