/*
 * Launches a full application delegate in each test and checks the status menu by its results:
 * item titles, the clipboard, the tray's presentation, a log file and the floating receipt. Items
 * are looked up by their displayed title and triggered as QActions. Outcomes that come later are
 * awaited with processEventsUntil, which keeps the event loop turning. The receipt window belongs
 * to a shared presenter and not to the launched delegate, so a test matches its exact message as
 * well as its visibility.
 */
#include "app/shell/AppDelegate.h"
#include "widgets/shell/LaunchedDelegate.h"

#include "app/bindings/BindingsWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/panel/ActionIcon.h"
#include "app/shell/StatusMenu.h"
#include "app/shell/StatusTrayIcon.h"
#include "core/actions/FeatureModuleID.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

// The whole list is compared at once, so an added, missing or moved item fails, not just a renamed
// one.
TEST(StatusMenu, ListsTheItemsInOrderWithTheDefaultFavourites)
{
    LaunchedDelegate launched;
    EXPECT_EQ(launched.titles(),
        (QStringList { QStringLiteral("Open Panel"), QStringLiteral("Expiry Tracker"),
            QStringLiteral("Clipboard History"), QStringLiteral("Calendar"),
            QStringLiteral("Markdown Editor"), QStringLiteral("Calculator"), QStringLiteral("Keep Awake"),
            QStringLiteral("Hide Desktop Files"), QStringLiteral("Settings…"),
            QStringLiteral("Check for Updates…"), QStringLiteral("What's New"),
            QStringLiteral("Feedback & Help…"), QStringLiteral("Quit Ombril") }))
        << launched.titles().join(QStringLiteral(" | ")).toStdString();
}

TEST(StatusMenu, SwitchingToChineseRetitlesTheMenuAtOnceAndBack)
{
    LaunchedDelegate launched;
    SettingsModel& settings = launched.delegate->settings();
    // The test waits for nothing between the setter and titles(), so the menu has to be retitled
    // by the time it is asked.
    settings.setAppLanguage(AppLanguage::simplifiedChinese);
    const QStringList chinese = launched.titles();
    // The language is passed explicitly, so the expected text does not depend on which language is
    // current.
    EXPECT_EQ(
        chinese.constFirst(), L10n::string(L10nKey::menuOpenPanel, ResolvedAppLanguage::simplifiedChinese));
    EXPECT_EQ(chinese.constLast(), L10n::string(L10nKey::menuQuit, ResolvedAppLanguage::simplifiedChinese));
    settings.setAppLanguage(AppLanguage::english);
    EXPECT_EQ(launched.titles().constLast(), QStringLiteral("Quit Ombril"));
}

TEST(StatusMenu, AFavouriteOfADisabledModuleLeavesTheMenu)
{
    LaunchedDelegate launched;
    // Calendar is one of the default items in the first test. Calculator serves as the control:
    // only the disabled module's item may go, not its neighbours.
    launched.delegate->settings().setFeatureModule(FeatureModuleID::calendar, false);
    EXPECT_FALSE(launched.titles().contains(QStringLiteral("Calendar")));
    EXPECT_TRUE(launched.titles().contains(QStringLiteral("Calculator")));
}

TEST(StatusMenu, OnWaylandTheMenuSaysThatGlobalShortcutsNeedX11)
{
    QProcessEnvironment wayland;
    // A default-constructed QProcessEnvironment is empty, so this is the one variable it holds.
    // The test process's own environment stays as it was.
    wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    LaunchedDelegate launched(wayland);
    const QAction* first = launched.delegate->statusMenu()->menu()->actions().constFirst();
    EXPECT_EQ(first->text(), QStringLiteral("Global shortcuts need an X11 session"));
    EXPECT_FALSE(first->isEnabled());
    // The control: a second delegate, launched without that environment, starts with the usual
    // first item, so the notice comes from the variable.
    EXPECT_EQ(LaunchedDelegate().titles().constFirst(), QStringLiteral("Open Panel"));
}

TEST(StatusMenu, AScreenshotFavouriteRunsItsBindingAsItsKeyDoes)
{
    LaunchedDelegate launched;
    launched.delegate->settings().setMenuBarFavoriteSlots(MenuBarFavoriteSlots::fromActionIDs(
        { QStringLiteral("captureScreenRegion"), QStringLiteral("captureScreenRegionAndRecognize") }));
    for (const QString& title : { QStringLiteral("Screenshot"), QStringLiteral("Screenshot to Text") }) {
        QAction* favourite = launched.item(title);
        ASSERT_TRUE(favourite) << title.toStdString();
        const PanelWindow& panel = launched.delegate->environment()->services().panel();
        // Status and tooltip are read before the trigger because the checks below look for a
        // change, not for a fixed failure text.
        const QString before = panel.statusMessage();
        const QString tooltip = launched.delegate->statusTrayIcon()->presentation().tooltip;
        favourite->trigger();
        // Offscreen no screen can be captured: the run ends in the failure its key would show.
        ASSERT_TRUE(processEventsUntil([&] {
            return launched.delegate->statusTrayIcon()->presentation().tooltip != tooltip;
        })) << title.toStdString();
        EXPECT_TRUE(launched.delegate->statusTrayIcon()->presentation().attentionTint);
        EXPECT_NE(panel.statusMessage(), before);
        // Empties the status for the next title. If the second capture failed with the same
        // message, that message would otherwise equal its `before` and the comparison would fail.
        launched.delegate->environment()->services().panel().setStatus(QString(), false);
    }
}

TEST(StatusMenu, EverySupportItemDoesSomethingTheUserSees)
{
    // Declared before the delegate, so it is destroyed after it and the log's directory exists for
    // as long as the delegate does.
    QTemporaryDir logs;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QUORVEL_OPEN_LOG"), logs.filePath(QStringLiteral("open.log")));
    LaunchedDelegate launched(environment);
    launched.item(QStringLiteral("What's New"))->trigger();
    launched.item(QStringLiteral("Feedback & Help…"))->trigger();
    // The log is read without waiting, so both items must have written their line by the time
    // trigger() returns.
    QFile opened(logs.filePath(QStringLiteral("open.log")));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // Trimming drops a final newline, which would otherwise add an empty third entry.
    const QList<QByteArray> lines = opened.readAll().trimmed().split('\n');
    // Fatal on purpose: an empty log splits into one empty entry, and lines[1] would then be out
    // of range.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("https://") && lines[0].contains("changelog")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("https://") && lines[1].contains("support")) << lines[1].toStdString();

    // Packages update the application: the check says so instead of doing nothing.
    FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    launched.item(QStringLiteral("Check for Updates…"))->trigger();
    const QString expected = QStringLiteral("Ombril is updated by your system's package manager.");
    EXPECT_TRUE(processEventsUntil([&] { return receipt.isVisible() && receipt.message() == expected; }))
        << receipt.message().toStdString();
}

// Support asks for it; no menu offers it. Keys count as bound when they are one of the grid's.
TEST(StatusMenu, CopyDiagnosticsPutsTheReportOnTheClipboardAndSaysSoForTwoAndAHalfSeconds)
{
    LaunchedDelegate launched;
    // Makes a url binding whose title and target follow from its id, so that bindings differ only
    // in id and key.
    const auto binding = [](const char* id, std::optional<QString> key) {
        ActionBinding made;
        made.id = QString::fromLatin1(id);
        made.title = made.id;
        made.kind = ActionBindingKind::url;
        made.target = QStringLiteral("https://example.com/") + made.id;
        made.directKey = std::move(key);
        return made;
    };
    // "q" and "7" are keys and "c" has none, which gives the 2 in the "2/38" expected below.
    ASSERT_TRUE(launched.delegate->environment()->bindings().applyEditedBindings(
        { binding("a", u"q"_qs), binding("b", u"7"_qs), binding("c", std::nullopt) }));
    // Clearing first means that text found afterwards was put there by copyDiagnostics().
    QGuiApplication::clipboard()->clear();
    FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    // The shared receipt may still be showing from an earlier test. Hidden here, it has to appear
    // anew to satisfy the wait below.
    receipt.hide();

    launched.delegate->copyDiagnostics();
    // Started only after copyDiagnostics() has returned, so the measured time can fall a little
    // short of the receipt's real one. The bound of 2350 ms leaves 150 ms for that below the two
    // and a half seconds.
    QElapsedTimer shown;
    shown.start();
    const QString report = QGuiApplication::clipboard()->text();
    EXPECT_EQ(report, launched.delegate->diagnosticsReport());
    // value(7) is the eighth line. On a shorter report it yields an empty string, so the check
    // fails cleanly instead of reading past the end.
    EXPECT_EQ(report.split(u'\n').value(7), u"keys: 2/38 bound"_qs) << report.toStdString();
    EXPECT_TRUE(report.startsWith(u"Ombril "_qs)) << report.toStdString();
    const QString expected = u"Diagnostics copied — paste it into your report"_qs;
    ASSERT_TRUE(processEventsUntil([&] { return receipt.isVisible() && receipt.message() == expected; }))
        << receipt.message().toStdString();
    // The ten seconds are only the limit for giving up; the duration itself is checked by the next
    // line.
    EXPECT_TRUE(processEventsUntil([&] { return !receipt.isVisible(); }, 10000));
    EXPECT_GE(shown.elapsed(), 2350);
}

TEST(StatusMenu, AnUnavailableItemWithThePanelHiddenSaysSoInAReceipt)
{
    LaunchedDelegate launched;
    // The receipt is expected for a hidden panel, so a visible one would make the rest
    // meaningless.
    ASSERT_FALSE(launched.delegate->environment()->services().panel().isVisible());
    launched.delegate->environment()->services().router().reportUnavailable(QStringLiteral("openCalendar"));
    FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    // Built after the report, because reportUnavailable() sets the panel's message that the
    // receipt repeats behind the warning sign.
    const QString expected
        = QStringLiteral("⚠ ") + launched.delegate->environment()->services().panel().statusMessage();
    EXPECT_TRUE(processEventsUntil([&] { return receipt.isVisible() && receipt.message() == expected; }))
        << receipt.message().toStdString();
}

TEST(StatusMenu, FavouritesAndSwitchesShowTheirSymbolsAndTheTrackerItsHourglass)
{
    for (const auto& [language, name] : rendertest::languages) {
        LaunchedDelegate launched;
        // Must come before the titles are collected: L10n::tr() takes no language argument and
        // answers in the current one.
        launched.delegate->settings().setAppLanguage(
            language == ResolvedAppLanguage::english ? AppLanguage::english : AppLanguage::simplifiedChinese);
        QMenu* menu = launched.delegate->statusMenu()->menu();
        const QStringList withIcons { L10n::tr(L10nKey::menuOpenExpiryDashboard),
            L10n::tr(L10nKey::menuKeepAwake), L10n::tr(L10nKey::menuHideDesktopFiles),
            *L10n::builtInActionTitle(QStringLiteral("openCalendar"), language) };
        for (const QString& title : withIcons) {
            const QAction* item = launched.item(title);
            ASSERT_TRUE(item) << title.toStdString();
            EXPECT_FALSE(item->icon().isNull()) << title.toStdString();
        }
        // The tracker's symbol is the hourglass drawing, not the theme's alarm clock.
        const QImage shown = launched.item(withIcons.constFirst())->icon().pixmap(16, 16).toImage();
        // The reference uses the same size, pixel ratio and text colour as the shown icon, so any
        // remaining difference lies in the drawing.
        const QImage hourglass = ActionIcon::tintedPixmap(ActionIcon::symbol(QStringLiteral("hourglass")),
            QSize(16, 16), shown.devicePixelRatio(), menu->palette().text().color())
                                     .toImage();
        // QImage's equality also looks at the format, so both sides are brought to the same one
        // first.
        EXPECT_EQ(
            shown.convertToFormat(QImage::Format_ARGB32), hourglass.convertToFormat(QImage::Format_ARGB32));
        // The menu is never popped up here, so it is given its contents' size before being
        // painted.
        menu->adjustSize();
        menu->grab().save(screenshotPath(QStringLiteral("status-menu-%1").arg(QLatin1String(name))));
    }
}
