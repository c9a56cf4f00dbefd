/*
 * Checks how installed applications are read from desktop entry files, and the stamp that tells
 * whether those files have changed. An environment names the folders in order of precedence, the
 * current desktops and the locale; installedApps() and entriesStamp() work from it alone here, so
 * the tests use fixtures or temporary folders instead of the machine's own. The names found also
 * go through the search index once, to show that the localized names can be searched by pinyin.
 * File times matter to the stamp, so its test sets them back by hand instead of waiting.
 */
#include "core/panel/AppCatalog.h"
#include "core/panel/AppSearchIndex.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <utility>

using namespace quorvel;

namespace {

// The folder comes from the build as a string literal, which the compiler joins with the path
// after it.
const QString fixtures = QStringLiteral(QUORVEL_TEST_DATA "/panel/applications");

// The home folder comes before the system one, and that order decides which copy of an entry
// counts.
AppCatalog::Environment fixtureEnvironment(
    const QString& locale, QStringList desktops = { QStringLiteral("GNOME") })
{
    return { { fixtures + QStringLiteral("/home"), fixtures + QStringLiteral("/system") }, desktops, locale };
}

QStringList names(const InstalledAppList& apps)
{
    QStringList found;
    for (const InstalledApp& app : apps)
        found.append(app.name);
    return found;
}

// ASSERT_TRUE returns from this helper only, not from the test that calls it. The bytes are
// flushed when the file object is destroyed, so the file is complete once the call returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Dates a file or folder an hour back, as if nothing had changed there for a while.
void age(const QString& path)
{
    // The new time is counted from the file's own time, not from the clock, so a second call moves
    // it back one more hour. Both the access and the modification time are set, to whole seconds.
    struct stat now { };
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &now), 0);
    const timespec times[2] = { { now.st_mtim.tv_sec - 3600, 0 }, { now.st_mtim.tv_sec - 3600, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0), 0);
}

} // namespace

TEST(AppCatalog, TheEntriesStampChangesWithEveryEntryAddedEditedOrRemoved)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString applications = home.filePath(QStringLiteral("applications"));
    const QString vendor = applications + QStringLiteral("/vendor");
    const QString tool = vendor + QStringLiteral("/tool.desktop");
    const QString editor = vendor + QStringLiteral("/editor.desktop");
    // Named in the environment but not yet there: the stamp has to cope with a missing folder and
    // notice when it appears.
    const QString missing = home.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(QDir().mkpath(vendor));
    writeFile(tool, "[Desktop Entry]\nType=Application\nName=Tool\n");
    const QStringList everything { tool, vendor, applications };
    // Without this the files would be seconds old and two stamps of the same state would differ,
    // as the check on a fresh change below shows.
    for (const QString& path : everything)
        age(path);
    const AppCatalog::Environment environment { { applications, missing }, {}, {} };

    QByteArray before = AppCatalog::entriesStamp(environment);
    EXPECT_EQ(AppCatalog::entriesStamp(environment), before);

    // The changes build on one another and run in this order: the editor is added before the tool
    // is removed, and the missing folder is made last.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "an entry edited in place",
            [&] { writeFile(tool, "[Desktop Entry]\nType=Application\nName=Tool Two\n"); } },
        { "an entry added deep down",
            [&] { writeFile(editor, "[Desktop Entry]\nType=Application\nName=Editor\n"); } },
        { "an entry removed", [&] { ASSERT_TRUE(QFile::remove(tool)); } },
        { "a folder come into being", [&] { ASSERT_TRUE(QDir().mkpath(missing)); } },
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        make();
        const QByteArray fresh = AppCatalog::entriesStamp(environment);
        EXPECT_NE(fresh, before);
        // Just changed, a time may not move for a second change in the same tick.
        EXPECT_NE(AppCatalog::entriesStamp(environment), fresh);
        // The list holds paths that do not exist in some rounds: the editor before it is added,
        // the tool after its removal, the missing folder until the last change.
        for (const QString& path : everything + QStringList { editor, missing })
            if (QFileInfo::exists(path))
                age(path);
        // Ageing moves the times again, so the stamp for the next round has to be taken after it;
        // one taken earlier would differ even if the next change went unnoticed.
        before = AppCatalog::entriesStamp(environment);
        EXPECT_EQ(AppCatalog::entriesStamp(environment), before);
    }
}

TEST(AppCatalog, ListsTheFirstFolderCopyOfEachListedApplicationSortedByName)
{
    const InstalledAppList apps
        = AppCatalog::installedApps(fixtureEnvironment(QStringLiteral("en_US.UTF-8")));
    // My Editor hides the system Text Editor; the home vendor/tool.desktop shadows the system
    // vendor-tool.desktop; the home broken.desktop is no entry, so the system copy shows.
    EXPECT_EQ(names(apps),
        (QStringList { "Bank", "Gnome Only", "Great Wall", "Music", "Not On KDE", "Recovered", "Terminal",
            "Vendor Tool", "重庆 地图", "音乐播放器" }));
    const auto music = std::find_if(
        apps.cbegin(), apps.cend(), [](const InstalledApp& app) { return app.name == u"Music"; });
    ASSERT_NE(music, apps.cend());
    EXPECT_EQ(music->path, fixtures + QStringLiteral("/home/music.desktop"));
    EXPECT_EQ(music->icon, QStringLiteral("music"));
    EXPECT_EQ(music->desktopFileID, QStringLiteral("music.desktop"));
    const auto tool = std::find_if(
        apps.cbegin(), apps.cend(), [](const InstalledApp& app) { return app.name == u"Vendor Tool"; });
    ASSERT_NE(tool, apps.cend());
    // The id is the path below the applications folder with the slash turned into a dash:
    // vendor/tool.desktop becomes vendor-tool.desktop, the same id as the system's file.
    EXPECT_EQ(tool->desktopFileID, QStringLiteral("vendor-tool.desktop"));
}

TEST(AppCatalog, HonoursTheCurrentDesktop)
{
    struct Case {
        QStringList desktops;
        bool gnomeOnlyListed;
        bool notOnKDEListed;
    };
    // One matching name among several is enough, as "ubuntu", "GNOME" shows. With no desktop
    // known, an entry limited to some desktops is hidden, while one that merely excludes a desktop
    // is shown.
    const Case cases[] = {
        { { "GNOME" }, true, true },
        { { "ubuntu", "GNOME" }, true, true },
        { { "KDE" }, false, false },
        { { "gnome" }, false, true }, // desktop names are case-sensitive
        { {}, false, true },
    };
    for (const Case& c : cases) {
        const QStringList listed
            = names(AppCatalog::installedApps(fixtureEnvironment(QStringLiteral("en_US"), c.desktops)));
        EXPECT_EQ(listed.contains(QStringLiteral("Gnome Only")), c.gnomeOnlyListed)
            << c.desktops.join(u':').toStdString();
        EXPECT_EQ(listed.contains(QStringLiteral("Not On KDE")), c.notOnKDEListed)
            << c.desktops.join(u':').toStdString();
    }
}

TEST(AppCatalog, ChineseNamesAreFoundByPinyinAndInitials)
{
    const InstalledAppList apps = AppCatalog::installedApps(fixtureEnvironment(QStringLiteral("zh_CN")));
    QList<AppSearchIndex::Entry> entries;
    for (const InstalledApp& app : apps)
        entries.append({ app.name, app.path });
    const AppSearchIndex index(entries);
    struct Case {
        const char* query;
        QStringList expected;
    };
    // A query may be whole syllables, initials or a syllable cut short: "yinyueb" reaches into the
    // third syllable, bo, and so leaves just the player. Initials run across the space, as in
    // "cqdt", and characters with several readings are found by the one used in the word: hang in
    // 银行, chang in 长城, chong in 重庆.
    const Case cases[] = {
        { "yinyue", { "音乐", "音乐播放器" } }, { "yy", { "音乐", "音乐播放器" } },
        { "yinyueb", { "音乐播放器" } }, { "yinhang", { "银行" } }, { "yh", { "银行" } },
        { "changcheng", { "长城" } }, { "cc", { "长城" } }, { "chongqing", { "重庆 地图" } },
        { "cqdt", { "重庆 地图" } }, { "zhongd", { "终端" } }, { "音乐", { "音乐", "音乐播放器" } },
        { "vendor", { "Vendor Tool" } }, { "vt", { "Vendor Tool" } },
        { "music", {} }, // the Chinese session shows and finds the Chinese name
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const AppSearchIndex::Entry& entry : index.search(QString::fromUtf8(c.query), 30))
            found.append(entry.name);
        EXPECT_EQ(found, c.expected) << c.query;
    }
}

TEST(AppCatalog, DefaultFoldersFollowTheXDGVariables)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/home/u/data"));
    // Holds a trailing slash, an empty entry and a relative one. The slash must not be doubled
    // when "/applications" is added, and the other two are dropped, which leaves two folders in
    // their given order.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/opt/share/::relative:/usr/share"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("ubuntu:GNOME"));
    // The locale comes from the interface language, since no locale variable is set in this
    // environment.
    const AppCatalog::Environment chosen
        = AppCatalog::Environment::fromProcess(environment, ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(chosen.applicationFolders,
        (QStringList { "/home/u/data/applications", "/opt/share/applications", "/usr/share/applications" }));
    EXPECT_EQ(chosen.currentDesktops, (QStringList { "ubuntu", "GNOME" }));
    EXPECT_EQ(chosen.locale, QStringLiteral("zh_CN"));

    // With no variables at all, the standard XDG folders are used, the user's own still first.
    const AppCatalog::Environment defaults
        = AppCatalog::Environment::fromProcess({}, ResolvedAppLanguage::english);
    EXPECT_EQ(defaults.applicationFolders,
        (QStringList { QDir::homePath() + "/.local/share/applications", "/usr/local/share/applications",
            "/usr/share/applications" }));
    EXPECT_TRUE(defaults.currentDesktops.isEmpty());
    EXPECT_EQ(defaults.locale, QStringLiteral("en_US"));
}

TEST(AppCatalog, MalformedFilesAreSkippedWithoutHarm)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString root = folder.path();
    // 37 and 256 share no factor, so the bytes run through all 256 values, zero and line breaks
    // among them, sixteen times over; i = 7, for instance, gives 259 % 256 = 3.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 37 % 256);
    writeFile(root + "/binary.desktop", "[Desktop Entry]\nType=Application\nName=Binary\nExec=b\n" + binary);
    // The byte E9 is é in Latin-1, but followed by a line break it is not valid UTF-8, and the
    // entry is left out.
    writeFile(root + "/latin1.desktop", "[Desktop Entry]\nType=Application\nName=Caf\xe9\nExec=c\n");
    // The name is over a mebibyte long. The entry is still listed, with its name cut to at most
    // 1024 characters.
    writeFile(root + "/huge.desktop",
        "[Desktop Entry]\nType=Application\nExec=h\nName=Huge " + QByteArray(1024 * 1024, 'x') + "\n");
    // Of repeated keys the first counts, so the later empty Exec does not spoil the entry, and a
    // second group of the same name adds nothing: the name stays First.
    writeFile(root + "/twice.desktop",
        "[Desktop Entry]\nType=Application\nName=First\nName=Second\nExec=t\nExec=\n[Desktop "
        "Entry]\nName=Third\n");
    writeFile(root + "/empty.desktop", "");
    ASSERT_TRUE(QDir(root).mkdir("loop"));
    // The link leads back to the folder being scanned, so a scan that followed it without a check
    // would go round in circles or list the same files again under longer ids.
    ASSERT_TRUE(QFile::link(root, root + "/loop/back"));

    const InstalledAppList apps = AppCatalog::installedApps({ { root, root + "/missing" }, {}, "en_US" });
    // Just twice.desktop and huge.desktop survive. The count is asserted first because at() needs
    // both entries.
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps.at(0).name, QStringLiteral("First"));
    EXPECT_TRUE(apps.at(1).name.startsWith(QStringLiteral("Huge xxx")));
    EXPECT_LE(apps.at(1).name.size(), 1024);
}
