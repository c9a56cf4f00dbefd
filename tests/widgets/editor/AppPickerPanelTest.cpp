/*
 * Tests a picker that lists installed applications, collects links and answers once with a Result.
 * Presenting it uses a fresh cache at once; otherwise it starts a background load through the
 * shared scans object, which writes the cache and hands the list to the picker if that load is
 * still the one it waits for. The tests control each stage: the fixture's clock ages the cache, a
 * held loader delays a scan, and temporary desktop files stand in for installed applications.
 * Since loads finish on other threads, results are seen only after events have been processed.
 */
#include "app/editor/AppPickerPanel.h"
#include "app/editor/AppCatalogScans.h"

#include "PickerEvents.h"
#include "app/editor/PickerList.h"
#include "app/views/DarkAppearanceColours.h"
#include "core/l10n/L10n.h"
#include "core/panel/InstalledAppCatalogCache.h"
#include "support/EventWait.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace quorvel;
using namespace pickertest;
using Result = AppPickerPanel::Result;

namespace {

// Listed applications whose desktop files exist, as they do right after a scan.
const QTemporaryDir& appFolder()
{
    // A function-local static is created on first use, so the folder already exists when threeApps
    // is built during static initialisation. It stays until the program ends.
    static const QTemporaryDir folder;
    return folder;
}

QString appPath(const char* name)
{
    return appFolder().filePath(QString::fromUtf8(name).toLower() + QStringLiteral(".desktop"));
}

InstalledApp app(const char* name)
{
    // Opening for writing creates the empty file. It has to exist because binding checks that a
    // chosen application is still there and drops it if not.
    QFile file(appPath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return { QString::fromUtf8(name), file.fileName(), {}, {} };
}

const InstalledAppList threeApps { app("Alpha"), app("Beta"), app("Gamma") };

class AppPickerPanelTest : public ::testing::Test {
protected:
    AppPickerPanelTest() { owner.resize(720, 488); }

    void TearDown() override
    {
        // Background loads write into the cache, which lives as long as the fixture.
        scans.waitForDone();
        QCoreApplication::processEvents();
    }

    void present(AppPickerPanel& picker)
    {
        owner.show();
        picker.present(&owner, [this](Result result) { answers.append(result); });
    }

    // A picker whose list is the one given, already shown.
    std::unique_ptr<AppPickerPanel> loadedPicker(const InstalledAppList& apps = threeApps)
    {
        // The loader owns a copy of the list, so it does not depend on the caller's argument while
        // it runs in the background.
        auto picker = std::make_unique<AppPickerPanel>(scans, [apps] { return apps; });
        present(*picker);
        // Waiting for the end of loading alone would not show which list arrived, so the contents
        // are compared too.
        EXPECT_TRUE(processEventsUntil([&] { return !picker->isLoading() && picker->shownApps() == apps; }));
        return picker;
    }

    void addLink(AppPickerPanel& picker, const QString& text)
    {
        picker.linkField()->setText(text);
        picker.addLinkButton()->click();
    }

    // The cache reads this through its callback, so a test ages the cache by moving the value
    // instead of sleeping. With the limit of 300, a step of 301 seconds makes the list stale.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    InstalledAppCatalogCache cache { 300, [this] { return now; } };
    // Order matters: scans refers to the cache and the cache reads now, so each is declared after
    // what it uses and destroyed before it.
    AppCatalogScans scans { cache };
    QWidget owner;
    QList<Result> answers;
};

// A loader that waits until the test lets it return.
struct HeldLoader {
    std::promise<void> release;
    // A shared future can be waited on by several calls, and once released it lets later calls
    // through at once. The promise itself can be fulfilled only once.
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the loader counts on a scan thread while the test reads on its own.
    std::atomic<int> calls = 0;

    AppPickerPanel::AppLoader hold(InstalledAppList apps)
    {
        // The loader captures this, so the holder must outlive its scans. It must also be released
        // before the fixture waits for them in TearDown, or that wait would not end.
        return [this, apps] {
            ++calls;
            released.wait();
            return apps;
        };
    }
};

// Points the desktop file search at a temporary folder for its lifetime, so the default loader
// finds the entries a test adds and not the machine's own applications.
class DesktopFolder {
public:
    DesktopFolder()
    {
        QDir(home.path()).mkpath(QStringLiteral("applications"));
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // The system-wide search path names a folder that is never created, which keeps system
        // entries out of the list.
        qputenv("XDG_DATA_DIRS", (home.path() + QStringLiteral("/none")).toUtf8());
    }
    ~DesktopFolder()
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    QString add(const char* fileName, const char* name)
    {
        const QString path = home.path() + QStringLiteral("/applications/") + QString::fromUtf8(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The type, command and name are what a scan needs to list the entry. The file is flushed
        // and closed when the QFile goes out of scope.
        file.write(QByteArray("[Desktop Entry]\nType=Application\nExec=true\nName=") + name + "\n");
        return path;
    }

private:
    QTemporaryDir home;
};

TEST_F(AppPickerPanelTest, InstalledAppsAppearAfterTheBackgroundScanAndFillTheCache)
{
    DesktopFolder desktop;
    const QString safari = desktop.add("safari.desktop", "Safari");
    const QString mail = desktop.add("mail.desktop", "Mail");
    AppPickerPanel picker(scans, AppPickerPanel::defaultAppLoader());
    present(picker);
    EXPECT_TRUE(picker.isLoading());
    EXPECT_TRUE(picker.shownApps().isEmpty());

    ASSERT_TRUE(processEventsUntil([&] { return !picker.isLoading(); }));
    // The entries were added in the other order, so the list is sorted by name.
    EXPECT_EQ(rowTexts(picker.list()), QStringList({ "Mail", "Safari" }));
    EXPECT_EQ(picker.shownApps().last().path, safari);
    const std::optional<InstalledAppList> cached = cache.snapshot();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), 2);
    EXPECT_EQ(cached->first().path, mail);
}

TEST_F(AppPickerPanelTest, AFreshCacheShowsTheListAtOnceWithoutScanning)
{
    cache.store(threeApps);
    HeldLoader loader;
    // Released in advance so that an unexpected scan would finish and be counted rather than hang
    // the test.
    loader.release.set_value();
    AppPickerPanel picker(scans, loader.hold({}));
    present(picker);
    EXPECT_FALSE(picker.isLoading());
    EXPECT_EQ(picker.shownApps(), threeApps);
    // Waits for any scan that might have been started, so that a count of 0 is final.
    scans.waitForDone();
    EXPECT_EQ(loader.calls, 0);

    now = now.addSecs(301); // too old now
    AppPickerPanel later(scans, loader.hold(threeApps));
    present(later);
    EXPECT_TRUE(later.isLoading());
    EXPECT_TRUE(processEventsUntil([&] { return !later.isLoading(); }));
    EXPECT_EQ(loader.calls, 1);
}

TEST_F(AppPickerPanelTest, TextTypedWhileLoadingFiltersTheArrivingList)
{
    HeldLoader loader;
    AppPickerPanel picker(scans, loader.hold({ app("Mail"), app("Safari"), app("Notes") }));
    present(picker);
    // The query is trimmed and compared without regard to case, and it is kept until the list
    // arrives: it comes down to saf, which matches one of the three names.
    picker.searchField()->setText(QStringLiteral("  SAF \n"));
    loader.release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !picker.isLoading(); }));
    EXPECT_EQ(rowTexts(picker.list()), QStringList({ "Safari" }));
}

TEST_F(AppPickerPanelTest, FindsChineseNamesByPinyinAndInitials)
{
    const auto picker = loadedPicker({ app("微信"), app("Safari"), app("网易云音乐") });
    struct Case {
        const char* query;
        QStringList rows;
    };
    // Names match by their own text, by full pinyin or by initials, and the rows keep the order of
    // the list. The query a finds the third name through the pinyin wang, but not the first, which
    // reads weixin.
    const Case cases[] = {
        { "weixin", { "微信" } },
        { "wx", { "微信" } },
        { "微", { "微信" } },
        { "wyy", { "网易云音乐" } },
        { "SAF", { "Safari" } },
        { "a", { "Safari", "网易云音乐" } },
        { "", { "微信", "Safari", "网易云音乐" } },
        { "zzz", {} },
    };
    for (const Case& c : cases) {
        picker->searchField()->setText(QString::fromUtf8(c.query));
        EXPECT_EQ(rowTexts(picker->list()), c.rows) << c.query;
    }
}

TEST_F(AppPickerPanelTest, OnlyTheNewestLoadIsShownButEveryLoadFillsTheCache)
{
    HeldLoader first;
    AppPickerPanel picker(scans, first.hold({ app("Old") }));
    present(picker);
    // A second presentation before the first scan returns; its own scan answers at once.
    AppPickerPanel newer(scans, [] { return InstalledAppList { app("New") }; });
    present(newer);
    ASSERT_TRUE(processEventsUntil([&] { return !newer.isLoading(); }));
    // The other picker has just stored its list, so this presentation is served from the fresh
    // cache and needs no scan.
    present(picker); // the same picker again: its first scan is stale now
    // The held scan now finishes last. It overwrites the cache with Old, yet the picker keeps New
    // because it no longer waits for that load.
    first.release.set_value();
    scans.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(picker.shownApps(), InstalledAppList({ app("New") })) << "from the cache the second time";
    EXPECT_EQ(cache.snapshot(), InstalledAppList({ app("Old") })) << "the late scan still fills the cache";
}

TEST_F(AppPickerPanelTest, BindAnswersTheSelectedAppsInListOrderThenTheLinks)
{
    const auto picker = loadedPicker();
    // Gamma is clicked before Alpha, but the answer lists Alpha first: rows follow the list and
    // not the clicks. A link without a scheme gets https, and its host becomes its name.
    clickRow(picker->list(), 2);
    clickRow(picker->list(), 0, Qt::ControlModifier);
    addLink(*picker, QStringLiteral("example.com/docs"));
    picker->bindButton()->click();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first(),
        Result::apps({ appPath("Alpha"), appPath("Gamma"), "https://example.com/docs" },
            { "Alpha", "Gamma", "example.com" }));
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(AppPickerPanelTest, BindWithOnlyLinksAnswersThemAndWithNothingDoesNothing)
{
    const auto picker = loadedPicker();
    // With no row selected and no link pending, both the button and Return leave the picker open
    // without an answer.
    picker->bindButton()->click();
    press(picker->searchField(), Qt::Key_Return);
    EXPECT_TRUE(answers.isEmpty());
    addLink(*picker, QStringLiteral("https://ombril.example/a"));
    press(picker->searchField(), Qt::Key_Return);
    EXPECT_EQ(answers, QList<Result>({ Result::apps({ "https://ombril.example/a" }, { "ombril.example" }) }));
}

TEST_F(AppPickerPanelTest, DoubleClickAnswersThatAppWithThePendingLinks)
{
    const auto picker = loadedPicker();
    addLink(*picker, QStringLiteral("one.example"));
    addLink(*picker, QStringLiteral("two.example"));
    // Row 1 is Beta. Nothing was selected beforehand, and the links follow in the order they were
    // added.
    doubleClickRow(picker->list(), 1);
    EXPECT_EQ(answers,
        QList<Result>({ Result::apps({ appPath("Beta"), "https://one.example", "https://two.example" },
            { "Beta", "one.example", "two.example" }) }));
}

TEST_F(AppPickerPanelTest, LinksAreKeptOnceAndPathsAreRefused)
{
    const auto picker = loadedPicker();
    addLink(*picker, QStringLiteral("example.com"));
    // Trimming makes this the same link as the first, so it is not added again, and the field is
    // emptied as after a new one.
    addLink(*picker, QStringLiteral(" example.com "));
    EXPECT_EQ(picker->pendingLinks().size(), 1);
    EXPECT_TRUE(picker->linkField()->text().isEmpty());
    EXPECT_EQ(picker->linksSummary()->toolTip(), QStringLiteral("1 link(s): example.com"));
    EXPECT_FALSE(picker->clearLinksButton()->isHidden());

    // Blank text counts as nothing entered: no link, and no error in the hint.
    addLink(*picker, QStringLiteral("   "));
    EXPECT_EQ(picker->pendingLinks().size(), 1);
    EXPECT_EQ(picker->hintLabel()->text(), L10n::tr(L10nKey::appPickerMultiHint));
    // Every link taken here must read back from an exported configuration.
    for (const char* refused :
        { "~/notes", "/usr/bin", "file:///etc/passwd", "javascript:alert(1)", "example.org/?u=http://x" }) {
        addLink(*picker, QString::fromUtf8(refused));
        EXPECT_EQ(picker->linkField()->text(), QString::fromUtf8(refused)) << "the text stays for correction";
        EXPECT_EQ(picker->pendingLinks().size(), 1) << refused;
        EXPECT_EQ(picker->hintLabel()->text(), QStringLiteral("URLs must include a non-file scheme"))
            << refused;
        EXPECT_EQ(
            picker->hintLabel()->palette().color(QPalette::WindowText), DarkAppearanceColours::systemRed());
    }

    addLink(*picker, QStringLiteral("ombril.example"));
    EXPECT_EQ(picker->linksSummary()->toolTip(), QStringLiteral("2 link(s): example.com、ombril.example"));
    // An accepted link also puts the usual hint back after the refusals.
    EXPECT_EQ(picker->hintLabel()->text(), L10n::tr(L10nKey::appPickerMultiHint));
    picker->clearLinksButton()->click();
    EXPECT_TRUE(picker->pendingLinks().isEmpty());
    EXPECT_TRUE(picker->linksSummary()->isHidden());
}

TEST_F(AppPickerPanelTest, ReturnInTheLinkFieldAddsTheLinkInsteadOfBinding)
{
    const auto picker = loadedPicker();
    clickRow(picker->list(), 0);
    picker->linkField()->setText(QStringLiteral("example.org"));
    press(picker->linkField(), Qt::Key_Return);
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(picker->pendingLinks().size(), 1);
    // Binding now answers with the selected application and the pending link, two paths in all.
    press(picker->linkField(), Qt::Key_Return); // empty now: Return binds
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().paths.size(), 2);
}

TEST_F(AppPickerPanelTest, ManualCancelEscapeAndCloseEachAnswerOnce)
{
    struct Case {
        const char* name;
        std::function<void(AppPickerPanel&)> act;
        Result expected;
    };
    const Case cases[] = {
        { "manual", [](AppPickerPanel& p) { p.manualAddButton()->click(); }, Result::manual() },
        { "cancel", [](AppPickerPanel& p) { p.cancelButton()->click(); }, Result::cancel() },
        { "escape", [](AppPickerPanel& p) { press(p.searchField(), Qt::Key_Escape); }, Result::cancel() },
        { "close", [](AppPickerPanel& p) { p.close(); }, Result::cancel() },
    };
    for (const Case& c : cases) {
        // The cases share the fixture's list, so it is emptied to count each picker's answers on
        // its own.
        answers.clear();
        const auto picker = loadedPicker();
        c.act(*picker);
        // Repeating the action and then pressing Bind must add nothing: the first answer is final.
        c.act(*picker);
        picker->bindButton()->click();
        EXPECT_EQ(answers, QList<Result>({ c.expected })) << c.name;
        EXPECT_FALSE(picker->isVisible()) << c.name;
    }
}

TEST_F(AppPickerPanelTest, AnAppRemovedAfterListingIsReportedAndDroppedInsteadOfBound)
{
    DesktopFolder desktop;
    const QString safari = desktop.add("safari.desktop", "Safari");
    desktop.add("mail.desktop", "Mail");
    AppPickerPanel picker(scans, AppPickerPanel::defaultAppLoader());
    present(picker);
    ASSERT_TRUE(processEventsUntil([&] { return !picker.isLoading(); }));
    // Names are sorted, so row 1 is Safari. Its file is deleted after the scan, which leaves the
    // picker with an outdated entry.
    clickRow(picker.list(), 1);
    ASSERT_TRUE(QFile::remove(safari));

    picker.bindButton()->click();
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(picker.hintLabel()->text(),
        QStringLiteral("“Safari” is no longer installed. The list has been refreshed."));
    // The missing entry leaves the list at once, before the new scan has been waited for.
    EXPECT_EQ(rowTexts(picker.list()), QStringList({ "Mail" }));
    ASSERT_TRUE(processEventsUntil([&] { return !picker.isLoading(); }));
    EXPECT_EQ(cache.snapshot()->size(), 1) << "the rescan replaced the cached list";
}

TEST_F(AppPickerPanelTest, SelectionSurvivesNarrowingTheSearch)
{
    const auto picker = loadedPicker();
    clickRow(picker->list(), 1);
    // Only Beta contains a b, so its row moves from 1 to 0. The selection has to follow the
    // application and not the row number.
    picker->searchField()->setText(QStringLiteral("b"));
    picker->bindButton()->click();
    EXPECT_EQ(answers, QList<Result>({ Result::apps({ appPath("Beta") }, { "Beta" }) }));
}

TEST_F(AppPickerPanelTest, AClosedPickerIgnoresItsLateScan)
{
    // Declared outside the block because the scan still uses it after the picker is gone.
    HeldLoader loader;
    {
        AppPickerPanel picker(scans, loader.hold(threeApps));
        present(picker);
        // The scan must already be running when the picker is destroyed, so that its result
        // arrives with no picker left to take it. The cache still receives the list.
        ASSERT_TRUE(processEventsUntil([&] { return loader.calls == 1; }));
    }
    loader.release.set_value();
    scans.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(cache.snapshot(), threeApps);
}

} // namespace
