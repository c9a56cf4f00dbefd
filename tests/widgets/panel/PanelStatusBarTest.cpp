/*
 * Checks the panel's status bar through its buttons, signals and timers, and the placement
 * arithmetic of the tip that appears over those buttons. Tests that need real geometry put the bar
 * in a shown host; the others use a bare bar that is never shown. Clicks and hover events are
 * delivered directly, so their effects can be read on the next line, while the tip's delays are
 * waited for on its own timers. The language is global state shared by the tests, so those that
 * switch it put English back.
 */
#include "app/panel/PanelStatusBar.h"
#include "app/panel/PanelToolbarButton.h"
#include "app/panel/PanelToolbarHoverTipView.h"
#include "app/views/DarkAppearanceColours.h"
#include "core/l10n/L10n.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include "widgets/panel/PanelTestPointer.h"

using namespace quorvel;
namespace Colours = DarkAppearanceColours;

namespace {

// Waits for the timer to fire (or gives up after five seconds) while events run.
void waitForTimeout(const QTimer& timer)
{
    ASSERT_TRUE(timer.isActive());
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The loop is the context object, so a shot still pending when the loop is destroyed never
    // calls it. Both ways out look the same to the caller, which has to check the result itself.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

// A 720 × 120 host with the bar along its bottom, as in the panel.
struct ShownBar {
    QWidget host;
    // A child of the host, which deletes it. The host is declared first because this initializer
    // already needs it.
    PanelStatusBar* bar = new PanelStatusBar(&host);

    ShownBar()
    {
        host.resize(720, 120);
        bar->setGeometry(24, 70, 672, 22);
        host.show();
    }
};

} // namespace

// One bar takes the cases in turn, so each later summary also has to replace what the one before
// it left. Expired items decide the tint even when others are due soon: 2 and 1 give red and a
// title naming both, while 0 and 3 give the accent colour. With neither, the title falls back to
// the button's plain name.
TEST(PanelStatusBar, TheExpiryButtonIsTintedAndTitledByTheAttentionCounts)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    const struct {
        qint64 expired;
        qint64 dueSoon;
        QColor tint;
        const char* title;
    } cases[] = {
        { 2, 1, Colours::systemRed(), "2 expired · 1 expiring soon" },
        { 0, 0, Colours::secondaryLabel(), "Expiry Tracker" },
        { 0, 3, Colours::brandAccent(), "3 expiring soon" },
        { 1, 0, Colours::systemRed(), "1 expired" },
    };
    PanelStatusBar bar;
    for (const auto& c : cases) {
        bar.setExpiryAttentionSummary(ExpiryAttentionSummary(c.expired, c.dueSoon));
        const QString title = QString::fromUtf8(c.title);
        EXPECT_EQ(bar.expiryButton()->tint(), c.tint) << c.title;
        EXPECT_EQ(bar.expiryHoverTitle(), title);
        EXPECT_EQ(bar.expiryButton()->hoverTitle(), title);
        EXPECT_EQ(bar.expiryButton()->toolTip(), title);
        EXPECT_EQ(bar.expiryButton()->accessibleName(), title);
    }
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(PanelStatusBar::expiryHoverTitle(ExpiryAttentionSummary(2, 1)),
        QStringLiteral("2 项已过期 · 1 项即将到期"));
    L10n::setCurrent(ResolvedAppLanguage::english);
}

// The flag given to setStatus() sets the tint, while setStatusText() changes the words and leaves
// the tint alone. So “3 results” keeps the accent, and it takes a setStatus() with false to bring
// the neutral colour back.
TEST(PanelStatusBar, ASettingsLinkTintsTheMenuButtonUntilTheNextPlainStatus)
{
    PanelStatusBar bar;
    EXPECT_EQ(bar.statusLabel()->objectName(), QStringLiteral("QuorvelStatusLabel"));
    EXPECT_EQ(bar.statusLabel()->accessibleName(), QStringLiteral("QuorvelStatusLabel"));
    bar.setStatus(QStringLiteral("Grant access in Settings"), true);
    EXPECT_EQ(bar.statusText(), QStringLiteral("Grant access in Settings"));
    EXPECT_EQ(bar.statusSettingsButton()->tint(), Colours::controlAccent());
    bar.setStatusText(QStringLiteral("3 results"));
    EXPECT_EQ(bar.statusText(), QStringLiteral("3 results"));
    EXPECT_EQ(bar.statusSettingsButton()->tint(), Colours::controlAccent());
    bar.setStatus(QStringLiteral("Ready"), false);
    EXPECT_EQ(bar.statusSettingsButton()->tint(), Colours::secondaryLabel());
}

TEST(PanelStatusBar, AStatusCutAtTheTailIsReadWholeInItsTooltip)
{
    ShownBar shown;
    const QString whole
        = u"clipboard-history.json could not be read, so it was copied aside as "
          u"clipboard-history-corrupt-2026-12-17T15-54-42Z.json and left in place until the next save."_qs;
    // The long text goes first, so “Ready” also shows that a text that fits clears the tooltip
    // left by the one before.
    for (const QString& status : { whole, u"Ready"_qs }) {
        shown.bar->setStatus(status, false);
        (void)shown.host.grab();
        EXPECT_EQ(shown.bar->statusLabel()->toolTip(), status == whole ? whole : QString());
    }
}

TEST(PanelStatusBar, InlineTogglesFlipTheSwitchAndReTintWithoutLeavingThePanel)
{
    PanelStatusBar bar;
    bool keepAwake = false;
    int dismissals = 0;
    int desktopToggles = 0;
    QObject::connect(&bar, &PanelStatusBar::panelDismissRequested, &bar, [&] { ++dismissals; });
    // Plays the owner: it keeps the state and hands it back to the bar. The connection is direct,
    // so the new tint is there when click() returns.
    QObject::connect(&bar, &PanelStatusBar::keepAwakeToggleRequested, &bar, [&] {
        keepAwake = !keepAwake;
        bar.setInlineToggleStates(keepAwake, false);
    });
    QObject::connect(&bar, &PanelStatusBar::desktopIconsToggleRequested, &bar, [&] { ++desktopToggles; });
    bar.setInlineToggleStates(false, false);
    EXPECT_EQ(bar.keepAwakeButton()->tint(), Colours::secondaryLabel());
    bar.keepAwakeButton()->click();
    EXPECT_TRUE(keepAwake);
    EXPECT_EQ(bar.keepAwakeButton()->tint(), Colours::controlAccent());
    // The tint follows what the owner says, not the click.
    bar.desktopIconsButton()->click();
    EXPECT_EQ(desktopToggles, 1);
    EXPECT_EQ(bar.desktopIconsButton()->tint(), Colours::secondaryLabel());
    EXPECT_EQ(dismissals, 0);
}

TEST(PanelStatusBar, OpeningButtonsDismissThePanelFirstAndTheMenuKeepsItOpen)
{
    PanelStatusBar bar;
    QStringList calls;
    QObject::connect(&bar, &PanelStatusBar::panelDismissRequested, &bar, [&] { calls << "dismiss"; });
    QObject::connect(&bar, &PanelStatusBar::calculatorRequested, &bar, [&] { calls << "calculator"; });
    QObject::connect(&bar, &PanelStatusBar::expiryRequested, &bar, [&] { calls << "expiry"; });
    QObject::connect(&bar, &PanelStatusBar::settingsRequested, &bar, [&] { calls << "settings"; });
    bar.calculatorButton()->click();
    bar.expiryButton()->click();
    bar.statusSettingsButton()->click();
    EXPECT_EQ(calls, (QStringList { "dismiss", "calculator", "dismiss", "expiry", "dismiss", "settings" }));

    calls.clear();
    QWidget* anchor = nullptr;
    // The menu button's first click gave “dismiss” and “settings” while nothing was connected
    // here. With a receiver for statusMenuRequested the same click gives “menu” alone, and the
    // button passes itself as the anchor.
    QObject::connect(&bar, &PanelStatusBar::statusMenuRequested, &bar, [&](QWidget* under) {
        anchor = under;
        calls << "menu";
    });
    bar.statusSettingsButton()->click();
    EXPECT_EQ(calls, QStringList { "menu" });
    EXPECT_EQ(anchor, bar.statusSettingsButton());
}

TEST(PanelStatusBar, TheHoverTipWaitsThenFollowsThePointerFromButtonToButton)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    ShownBar shown;
    PanelStatusBar& bar = *shown.bar;
    PanelToolbarHoverTipView* tip = bar.hoverTip();

    sendHover(bar.calculatorButton(), true);
    EXPECT_TRUE(tip->isHidden());
    // The button's own tooltip is emptied while the pointer is on it, so Qt has no second tip to
    // show. It returns on leaving.
    EXPECT_TRUE(bar.calculatorButton()->toolTip().isEmpty());
    EXPECT_EQ(bar.pendingTipShow().interval(), 150);
    // Leaving before the delay shows nothing.
    sendHover(bar.calculatorButton(), false);
    EXPECT_FALSE(bar.pendingTipShow().isActive());
    EXPECT_EQ(bar.calculatorButton()->toolTip(), QStringLiteral("Calculator"));

    sendHover(bar.calculatorButton(), true);
    waitForTimeout(bar.pendingTipShow());
    ASSERT_FALSE(tip->isHidden());
    // The tip belongs to the host, since a child is clipped to its parent and the bar is 22 high
    // against the tip's 26. Its geometry is therefore in host coordinates, to which the button's
    // corner is mapped below.
    EXPECT_EQ(tip->parentWidget(), &shown.host);
    EXPECT_EQ(tip->label()->text(), QStringLiteral("Calculator"));
    const QRect button(
        bar.calculatorButton()->mapTo(&shown.host, QPoint(0, 0)), bar.calculatorButton()->size());
    // QRect::bottom() is the last row inside, so one is added to get the edge; the gap to the
    // button is 7.
    EXPECT_EQ(tip->geometry().bottom() + 1, button.top() - 7);
    EXPECT_EQ(tip->height(), 26);

    // Moving to the neighbour keeps the tip and re-places it at once.
    sendHover(bar.calculatorButton(), false);
    EXPECT_TRUE(bar.pendingTipHide().isActive());
    // The test runs no events between leaving and entering, so the hide timer cannot fire first
    // and entering has to stop it.
    sendHover(bar.expiryButton(), true);
    EXPECT_FALSE(tip->isHidden());
    EXPECT_EQ(tip->label()->text(), QStringLiteral("Expiry Tracker"));
    EXPECT_FALSE(bar.pendingTipHide().isActive());

    // Leaving for good hides it after the short delay.
    sendHover(bar.expiryButton(), false);
    waitForTimeout(bar.pendingTipHide());
    EXPECT_TRUE(tip->isHidden());

    // A press on a button drops the tip and whatever was pending.
    sendHover(bar.keepAwakeButton(), true);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(bar.keepAwakeButton(), &press);
    EXPECT_FALSE(bar.pendingTipShow().isActive());
    EXPECT_TRUE(tip->isHidden());

    // Hiding the panel by any path drops a shown tip.
    bar.showToolbarHoverTip(bar.calculatorButton());
    EXPECT_FALSE(tip->isHidden());
    shown.host.hide();
    // isHidden() stays false for a widget that is invisible merely because its parent is, so the
    // tip must have been hidden itself. Otherwise it would come back with the host.
    EXPECT_TRUE(tip->isHidden());
}

// The tip is the label's width plus 20, at least 44, and 26 high, with its bottom 7 above the
// button. In the middle case the width is 60 + 20 = 80, the left edge 310 - 40 = 270 and the top
// 400 - 7 - 26 = 367.
TEST(PanelToolbarHoverTipView, TheTipStaysEightPointsInsideTheHostAndFlipsBelowNearTheTop)
{
    const QSize host(720, 488);
    // Centred over a button in the middle.
    EXPECT_EQ(
        PanelToolbarHoverTipView::frameFor(QRectF(300, 400, 20, 20), 60, host), QRect(270, 367, 80, 26));
    // Near the right edge it ends 8 points inside.
    const QRect right = PanelToolbarHoverTipView::frameFor(QRectF(700, 400, 20, 20), 60, host);
    // Centred on 710, a tip 80 wide would reach 750, so it is moved left to end at 712.
    EXPECT_EQ(right.x() + right.width(), 720 - 8);
    // Near the left edge it starts 8 points inside; a short label still gets the minimum width.
    EXPECT_EQ(PanelToolbarHoverTipView::frameFor(QRectF(0, 400, 10, 10), 10, host), QRect(8, 367, 44, 26));
    // Too close to the top: below the button.
    EXPECT_EQ(PanelToolbarHoverTipView::frameFor(QRectF(300, 20, 20, 20), 60, host).y(), 47);
}

TEST(PanelStatusBar, ALanguageChangeRenamesEveryButton)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    PanelStatusBar bar;
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    bar.refreshLocalizedChrome();
    // Switching back before reading shows that the names were stored by the refresh and are not
    // looked up when asked for.
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(bar.calculatorButton()->hoverTitle(), QStringLiteral("计算器"));
    EXPECT_EQ(bar.expiryButton()->accessibleName(), QStringLiteral("到期追踪"));
    EXPECT_EQ(bar.statusSettingsButton()->toolTip(), QStringLiteral("菜单"));
    EXPECT_EQ(bar.desktopIconsButton()->accessibleDescription(), QStringLiteral("隐藏桌面文件"));
}

TEST(PanelStatusBar, EachButtonStaysConnectedOnceThroughEveryRefresh)
{
    // receivers() is protected; a pointer to it taken through a derived class calls it on any
    // object.
    struct Receivers : QObject {
        using QObject::receivers;
    };
    const auto receivers = &Receivers::receivers;
    PanelStatusBar bar;
    for (int i = 0; i < 3; ++i) {
        bar.refreshLocalizedChrome();
        bar.setExpiryAttentionSummary({ i, 0 });
    }
    for (PanelToolbarButton* button : { bar.calculatorButton(), bar.expiryButton(), bar.keepAwakeButton(),
             bar.desktopIconsButton(), bar.statusSettingsButton() }) {
        SCOPED_TRACE(button->objectName().toStdString());
        // A repeated connection would give 2 or more and a lost one 0. The signature text has to
        // match the declared signal, or the count is 0 as well.
        EXPECT_EQ((button->*receivers)(SIGNAL(hoverChanged(PanelToolbarButton*, bool))), 1);
        EXPECT_EQ((button->*receivers)(SIGNAL(interactionBegan())), 1);
    }
}
