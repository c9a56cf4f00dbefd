/*
 * Checks launch at login as it is kept on disk, in a desktop autostart file named after the
 * program. Each test that touches files builds its own temporary user and system folders, so the
 * real login settings are not involved. Some tests write entry files by hand and ask
 * AutostartEntry for the status; others go through XdgAutostartService, which works on the same
 * folders, and then look at the files it left. The last test needs no files: it checks which
 * program paths may be registered, given a home folder.
 */
#include "core/settings/AutostartEntry.h"
#include "core/settings/XdgAutostartService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A user folder and one system folder under a temporary root, which is deleted with the object.
// Neither folder exists until write() makes it, so a fresh object stands for a machine without
// entries.
struct Folders {
    QTemporaryDir root;
    AutostartEntry::Folders folders;
    Folders()
    {
        folders.user = root.filePath(QStringLiteral("user/autostart"));
        folders.system = { root.filePath(QStringLiteral("system/autostart")) };
    }
    // A failed assertion here leaves only this method, not the test that called it.
    void write(const QString& folder, const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/ombril.desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// The program is not the first word of Exec: env and a variable assignment come before it, so the
// status check has to look past both to find ombril.
const QByteArray ours
    = "[Desktop Entry]\nType=Application\nExec=env QUORVEL_LAUNCH_ORIGIN=login /usr/bin/ombril\n";

} // namespace

TEST(AutostartEntryTest, StatusComesFromTheEntryInEffect)
{
    struct Case {
        const char* name;
        QByteArray user;
        QByteArray system;
        LaunchAtLoginStatus expected;
    };
    // The user's file wins over the system's file of the same name. In "user hides system",
    // Hidden=true switches off an entry that alone would read as enabled. Exec counts only inside
    // the group, as "no group" shows.
    const Case cases[] = {
        { "none", {}, {}, LaunchAtLoginStatus::notRegistered },
        { "user entry", ours, {}, LaunchAtLoginStatus::enabled },
        { "system entry", {}, ours, LaunchAtLoginStatus::enabled },
        { "user hides system", "[Desktop Entry]\nType=Application\nHidden=true\n", ours,
            LaunchAtLoginStatus::notRegistered },
        { "another program", "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n", {},
            LaunchAtLoginStatus::notRegistered },
        { "quoted path", "[Desktop Entry]\nType=Application\nExec=env A=b \"/home/u/my apps/ombril\"\n", {},
            LaunchAtLoginStatus::enabled },
        { "no group", "Exec=/usr/bin/ombril\n", {}, LaunchAtLoginStatus::notRegistered },
    };
    for (const Case& c : cases) {
        Folders f;
        // Empty bytes mean that no file is written at all, not that an empty file exists.
        if (!c.user.isEmpty())
            f.write(f.folders.user, c.user);
        if (!c.system.isEmpty())
            f.write(f.folders.system.first(), c.system);
        EXPECT_EQ(AutostartEntry::status(f.folders, QStringLiteral("ombril")), c.expected) << c.name;
    }
}

TEST(AutostartEntryTest, AFolderAtTheEntryIsUnknownAndCannotBeWritten)
{
    Folders f;
    // A directory takes the name of the entry file, so something exists there that can be neither
    // read nor replaced as a file. The status must then be unknown rather than notRegistered.
    QDir().mkpath(f.folders.user + QStringLiteral("/ombril.desktop"));
    EXPECT_EQ(AutostartEntry::status(f.folders, QStringLiteral("ombril")), LaunchAtLoginStatus::unknown);
    XdgAutostartService service(f.folders, QStringLiteral("/usr/bin/ombril"), {});
    EXPECT_TRUE(service.registerItem().has_value());
}

TEST(AutostartEntryTest, PathsAreQuotedForTheEntryAndReadBack)
{
    for (const QString& path : { QStringLiteral("/usr/bin/ombril"), QStringLiteral("/home/a b/ombril"),
             QStringLiteral("/x/\"q\"$`\\/ombril"), QStringLiteral("/x/100%/ombril") }) {
        const std::optional<QString> quoted = AutostartEntry::quotedExecArgument(path);
        ASSERT_TRUE(quoted) << path.toStdString();
        // What the entry file holds is string-escaped once more; reading undoes both.
        QString value = *quoted;
        // Turns each pair of backslashes into one, which is the string unescaping a reader of the
        // file does first; execArguments then undoes the quoting.
        value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        EXPECT_EQ(AutostartEntry::execArguments(value), QStringList { path }) << quoted->toStdString();
    }
    // A path with a line break has no quoted form, so the result is empty instead of a broken
    // entry.
    EXPECT_EQ(AutostartEntry::quotedExecArgument(QStringLiteral("/a\nb")), std::nullopt);
}

TEST(AutostartEntryTest, SwitchingOnWritesARunnableEntryAndOffRemovesOrHides)
{
    Folders f;
    XdgAutostartService service(f.folders, QStringLiteral("/home/u/.local/bin/ombril"), {});
    EXPECT_EQ(service.registerItem(), std::nullopt);
    EXPECT_EQ(service.status(), LaunchAtLoginStatus::enabled);
    QFile written(service.userEntryPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        written.readAll().contains("Exec=env QUORVEL_LAUNCH_ORIGIN=login /home/u/.local/bin/ombril\n"));
    // Starts with a value, so the check for no error also fails if the completion is not called.
    std::optional<QString> error = QStringLiteral("not called");
    service.unregisterItem([&error](const std::optional<QString>& e) { error = e; });
    EXPECT_EQ(error, std::nullopt);
    EXPECT_FALSE(QFile::exists(service.userEntryPath()));
    // With a system entry present, deleting the user's file would leave login launch enabled, so
    // switching off has to override that entry.
    f.write(f.folders.system.first(), ours);
    service.unregisterItem([&error](const std::optional<QString>& e) { error = e; });
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(service.status(), LaunchAtLoginStatus::notRegistered);
}

TEST(AutostartEntryTest, OnlyAnInstalledProgramMayStartAtLogin)
{
    EXPECT_TRUE(
        LaunchAtLoginRuntime::contextIsValid(QStringLiteral("/usr/bin/ombril"), QStringLiteral("/home/u")));
    EXPECT_TRUE(LaunchAtLoginRuntime::contextIsValid(
        QStringLiteral("/home/u/.local/bin/ombril"), QStringLiteral("/home/u")));
    // The file name alone is not enough: this path also ends in ombril but lies in a build tree.
    // The next two show that the program must sit directly in the bin folder and that case counts.
    EXPECT_FALSE(LaunchAtLoginRuntime::contextIsValid(
        QStringLiteral("/home/u/src/build/src/app/ombril"), QStringLiteral("/home/u")));
    EXPECT_FALSE(LaunchAtLoginRuntime::contextIsValid(
        QStringLiteral("/usr/bin/tools/ombril"), QStringLiteral("/home/u")));
    EXPECT_FALSE(
        LaunchAtLoginRuntime::contextIsValid(QStringLiteral("/usr/bin/Ombril"), QStringLiteral("/home/u")));
}
