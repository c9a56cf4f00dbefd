/*
 * Checks the list of recently launched applications: how launches enter it, how it is saved to and
 * loaded from the preference store, and how an entry becomes a result row. Most checks build a
 * list from fixed paths and times, then compare paths, order and size. The newest launch stands
 * first, the path identifies an application, and eight entries are the limit. The last test passes
 * an entry together with key bindings to the row builder, which has to match the two by normalized
 * path.
 */
#include "core/panel/RecentAppLaunches.h"
#include "core/panel/PanelResultRows.h"

#include "PanelTestBindings.h"
#include "core/settings/PreferenceStore.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace quorvel;
using test::panelBinding;

namespace {

// A fixed UTC time keeps the expectations independent of the machine's clock and time zone; later
// launches are given as seconds added to it.
const QDateTime start(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);

QString appPath(int number)
{
    return QStringLiteral("/usr/share/applications/app%1.desktop").arg(number);
}

// Keeps the order of the entries, so one comparison checks order, membership and length together.
QStringList pathsOf(const RecentAppLaunches& launches)
{
    QStringList paths;
    for (const RecentAppLaunches::Entry& entry : launches.entries())
        paths.append(entry.path);
    return paths;
}

} // namespace

TEST(RecentAppLaunches, KeepsTheEightNewestWithoutRepeats)
{
    RecentAppLaunches launches;
    // Nine launches go into a list of eight, each one second later than the one before. App 1
    // falls off the end and 9 down to 2 remain, newest first.
    for (int i = 1; i <= 9; ++i)
        launches.record(QStringLiteral("App %1").arg(i), appPath(i), start.addSecs(i));
    EXPECT_EQ(pathsOf(launches),
        (QStringList { appPath(9), appPath(8), appPath(7), appPath(6), appPath(5), appPath(4), appPath(3),
            appPath(2) }));
    // The path decides what counts as a repeat, not the name: the entry for app 5 moves to the
    // front with its new name and time, and the size stays at eight.
    launches.record(QStringLiteral("Five again"), appPath(5), start.addSecs(100));
    EXPECT_EQ(launches.entries().size(), 8);
    EXPECT_EQ(launches.entries().first(),
        (RecentAppLaunches::Entry { "Five again", appPath(5), start.addSecs(100) }));
    EXPECT_EQ(launches.entries().count(launches.entries().first()), 1);
    // App 1 had been dropped, so it comes in as a new entry. The list was 5, 9, 8, 7, 6, 4, 3, 2,
    // and app 2 at the end has to make room.
    launches.record(QStringLiteral("App 1"), appPath(1), start.addSecs(101));
    EXPECT_EQ(pathsOf(launches).first(), appPath(1));
    EXPECT_FALSE(pathsOf(launches).contains(appPath(2)));

    // Identical entries tell the two possible rules apart: removing repeats would leave one entry,
    // cutting to the limit leaves eight.
    QList<RecentAppLaunches::Entry> ten;
    for (int i = 0; i < 10; ++i)
        ten.append({ QStringLiteral("same"), appPath(0), start });
    EXPECT_EQ(RecentAppLaunches(ten).entries().size(), 8); // cut, duplicates kept
}

TEST(RecentAppLaunches, RecordsOnlyApplicationRuns)
{
    struct Case {
        ActionBindingKind kind;
        const char* target;
        bool recorded;
    };
    // Two conditions must hold together: the binding is of kind app, and its target ends in
    // .desktop in either case. The .bak row shows that the suffix has to be at the very end.
    const Case cases[] = {
        { ActionBindingKind::app, "/usr/share/applications/a.desktop", true },
        { ActionBindingKind::app, "/usr/share/applications/a.DESKTOP", true },
        { ActionBindingKind::app, "/usr/bin/a", false },
        { ActionBindingKind::app, "/usr/share/applications/a.desktop.bak", false },
        { ActionBindingKind::folder, "/usr/share/applications/a.desktop", false },
        { ActionBindingKind::url, "https://example.org/a.desktop", false },
    };
    for (const Case& c : cases) {
        // A new list for each case, so that the size can only be 0 or 1 and must agree with the
        // returned flag.
        RecentAppLaunches launches;
        EXPECT_EQ(launches.recordLaunchIfApplication(panelBinding(c.kind, "A", c.target), start), c.recorded)
            << c.target;
        EXPECT_EQ(launches.entries().size(), c.recorded ? 1 : 0) << c.target;
    }
    RecentAppLaunches launches;
    // The path is stored with the home folder filled in and the ".." resolved, so different
    // spellings of one path cannot become separate entries.
    launches.recordLaunchIfApplication(
        panelBinding(ActionBindingKind::app, "Tool", "~/apps/../apps/tool.desktop"), start);
    EXPECT_EQ(pathsOf(launches), QStringList { QDir::homePath() + "/apps/tool.desktop" });
}

TEST(RecentAppLaunches, RoundTripsThroughThePreference)
{
    PreferenceStore preferences;
    RecentAppLaunches launches;
    // Times are stored as seconds since the start of 2001 in UTC, so one minute past midnight on
    // that day has to come out as 60.0. The non-ASCII name has to survive the round trip too.
    launches.record(QStringLiteral("音乐"), appPath(1), QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC));
    launches.save(preferences);
    const QJsonObject stored = preferences.value(RecentAppLaunches::preferenceKey)->toObject();
    EXPECT_EQ(stored.value("entries").toArray().at(0).toObject().value("lastUsedAt").toDouble(), 60.0);
    EXPECT_EQ(RecentAppLaunches::load(preferences), launches);
}

TEST(RecentAppLaunches, LoadingNormalizesOrForgetsWhatWasStored)
{
    // Builds one stored entry in the saved JSON shape; the name is the last part of the path, and
    // seconds count from the start of 2001.
    const auto entry = [](const QString& path, double seconds) {
        return QJsonObject { { "name", path.section(u'/', -1) }, { "path", path },
            { "lastUsedAt", seconds } };
    };
    PreferenceStore preferences;
    QJsonArray ten;
    for (int i = 0; i < 10; ++i)
        ten.append(entry(appPath(i), i));
    preferences.setValue(RecentAppLaunches::preferenceKey, QJsonObject { { "entries", ten } });
    EXPECT_EQ(RecentAppLaunches::load(preferences).entries().size(), 8);
    // App 9 has the latest time, yet app 0 stays first: loading keeps the stored order and cuts
    // after eight instead of sorting by time.
    EXPECT_EQ(pathsOf(RecentAppLaunches::load(preferences)).first(), appPath(0));

    // Both spellings normalize to the same path, so loading folds them into one entry. The first
    // one wins, which is why the time below is 5 seconds and not the later 9.
    const QJsonArray spelledTwice { entry("~/Apps/Tool.desktop", 5),
        entry(QDir::homePath() + "/Apps/Tool.desktop", 9) };
    preferences.setValue(RecentAppLaunches::preferenceKey, QJsonObject { { "entries", spelledTwice } });
    const RecentAppLaunches collapsed = RecentAppLaunches::load(preferences);
    ASSERT_EQ(collapsed.entries().size(), 1);
    EXPECT_EQ(collapsed.entries().first().path, QDir::homePath() + "/Apps/Tool.desktop");
    EXPECT_EQ(collapsed.entries().first().lastUsedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 5), Qt::UTC));

    QJsonObject missingDate = entry(appPath(1), 1);
    missingDate.remove("lastUsedAt");
    // One bad entry discards the whole list, as the first value shows, where a valid entry
    // precedes one without a date. The others have a number as name, a time too large for a date,
    // no entries at all, and JSON text inside a string instead of an object.
    const QJsonValue unreadable[] = {
        QJsonObject { { "entries", QJsonArray { entry(appPath(2), 2), missingDate } } },
        QJsonObject { { "entries",
            QJsonArray { QJsonObject { { "name", 1 }, { "path", "p" }, { "lastUsedAt", 1 } } } } },
        QJsonObject { { "entries", QJsonArray { entry(appPath(3), 1e300) } } },
        QJsonObject {},
        QJsonValue(QStringLiteral("{\"entries\":[]}")),
    };
    for (const QJsonValue& value : unreadable) {
        preferences.setValue(RecentAppLaunches::preferenceKey, value);
        EXPECT_TRUE(RecentAppLaunches::load(preferences).entries().isEmpty());
    }
    preferences.removeValue(RecentAppLaunches::preferenceKey);
    EXPECT_TRUE(RecentAppLaunches::load(preferences).entries().isEmpty());
}

TEST(RecentAppLaunches, RowsNameTheKeyOfABindingToTheSameApplication)
{
    const QString toolPath = QDir::homePath() + "/apps/tool.desktop";
    // Spelled differently from toolPath on purpose: the id and target expected below are the
    // normalized path, not this text.
    const RecentAppLaunches::Entry entry { "Tool", "~/apps/./tool.desktop", start };
    struct Case {
        QList<ActionBinding> bindings;
        const char* subtitle;
    };
    // A binding without a key is passed over in favour of a later one that has it, and " T " is
    // trimmed to "T". A folder binding to the same path does not count, nor does "ab", which is
    // longer than one character.
    const Case cases[] = {
        { {}, "Recent" },
        { { panelBinding(ActionBindingKind::app, "Keyless", toolPath),
              panelBinding(ActionBindingKind::app, "Keyed", "~/apps/tool.desktop", {}, " T ") },
            "T · Recent" },
        { { panelBinding(ActionBindingKind::folder, "Folder", toolPath, {}, "f") }, "Recent" },
        { { panelBinding(ActionBindingKind::app, "Bad key", toolPath, {}, "ab") }, "Recent" },
    };
    for (const Case& c : cases) {
        const ActionBinding row = PanelResultRows::recentBinding(entry, c.bindings);
        EXPECT_EQ(row.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(row.id, "recent-app:" + toolPath);
        EXPECT_EQ(row.target, toolPath);
        EXPECT_EQ(row.kind, ActionBindingKind::app);
        EXPECT_EQ(row.title, QStringLiteral("Tool"));
    }
    // A search hit takes its title as trigger as well, and its id has another prefix than a recent
    // row, so the two ids differ even for the same path.
    const ActionBinding found
        = PanelResultRows::appSearchBinding({ "音乐", "/usr/share/applications/music.desktop" });
    EXPECT_EQ(found.id, QStringLiteral("app-search:/usr/share/applications/music.desktop"));
    EXPECT_EQ(found.subtitle, QStringLiteral("Application"));
    EXPECT_EQ(found.trigger, QStringLiteral("音乐"));
}
