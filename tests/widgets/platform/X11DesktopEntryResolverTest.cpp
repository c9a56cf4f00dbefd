/*
 * Checks how facts about a window are turned into the id of a desktop entry. A table of sample
 * entries is matched against window class words, a GTK application id and a systemd unit name,
 * with an empty id expected when none of them leads anywhere. The unit name parser is also tested
 * alone, and one test reads an entry from a real file.
 */
#include "platform/x11/X11DesktopEntryResolver.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

X11DesktopEntryResolver::Entries sampleEntries()
{
    X11DesktopEntryResolver::Entries entries;
    // The second argument is the entry's StartupWMClass. An empty one leaves the entry reachable
    // by its id alone.
    entries.add(QStringLiteral("debian-xterm.desktop"), QStringLiteral("XTerm"));
    entries.add(QStringLiteral("org.gnome.Terminal.desktop"), QString());
    entries.add(QStringLiteral("org.gnome.TextEditor.desktop"), QString());
    entries.add(QStringLiteral("firefox-esr.desktop"), QString());
    entries.add(QStringLiteral("code.desktop"), QStringLiteral("Code"));
    entries.add(QStringLiteral("gimp.desktop"), QString());
    // An entry whose program is an interpreter: its Exec= never leads to it.
    entries.add(QStringLiteral("my-tool.desktop"), QString());
    return entries;
}

TEST(X11DesktopEntryResolver, FindsTheEntryByTheWindowsOwnWordInOrder)
{
    using Facts = X11DesktopEntryResolver::WindowFacts;
    // Each case holds the class words, the GTK id and the unit name in that order. Where several
    // are given, the expected id shows which wins: "Code" beats org.gnome.TextEditor because a
    // StartupWMClass match is tried before the GTK id.
    const struct {
        const char* name;
        Facts facts;
        const char* id;
    } cases[] = {
        { "StartupWMClass, by class", Facts { { "XTerm", "xterm" }, {}, {} }, "debian-xterm.desktop" },
        { "StartupWMClass before the GTK id", Facts { { "Code", "code" }, "org.gnome.TextEditor", {} },
            "code.desktop" },
        { "GTK application id",
            Facts { { "Gnome-terminal-server", "gnome-terminal-server" }, "org.gnome.Terminal", {} },
            "org.gnome.Terminal.desktop" },
        { "systemd scope with a launcher",
            Facts { { "gnome-terminal-server" }, {}, "app-gnome-org.gnome.Terminal-4242.scope" },
            "org.gnome.Terminal.desktop" },
        { "systemd scope with an escaped dash", Facts { { "Navigator" }, {}, "app-firefox\\x2desr-17.scope" },
            "firefox-esr.desktop" },
        { "systemd service", Facts { { "x" }, {}, "app-flatpak-gimp@abc.service" }, "gimp.desktop" },
        { "desktop-file id by WM_CLASS", Facts { { "Gimp", "gimp" }, {}, "session-2.scope" },
            "gimp.desktop" },
        { "an interpreter's window", Facts { { "python3", "python3" }, {}, {} }, "" },
        { "unknown everywhere", Facts { { "Unknown" }, "org.example.None", "app-gnome-none-1.scope" }, "" },
    };
    const X11DesktopEntryResolver resolver(sampleEntries());
    for (const auto& c : cases)
        EXPECT_EQ(resolver.desktopIdOf(c.facts), QString::fromUtf8(c.id)) << c.name;
}

TEST(X11DesktopEntryResolver, ReadsOnlyUnitsNamedAfterTheLaunchConvention)
{
    // A scope reads as app, an optional launcher, the id and a number, split at dashes:
    // app-gnome-org.gnome.Terminal-4242.scope gives org.gnome.Terminal. A dash inside the id has
    // to be written as \x2d, so app-glib-a-b-c-1.scope has too many parts and gives nothing. A
    // service ends its id at the @ sign.
    const struct {
        const char* unit;
        const char* id;
    } cases[] = {
        { "app-gnome-org.gnome.Terminal-4242.scope", "org.gnome.Terminal" },
        { "app-org.kde.konsole-99.scope", "org.kde.konsole" },
        { "app-org.kde.dolphin@3f2a.service", "org.kde.dolphin" },
        { "app-gnome-firefox\\x2desr-17.scope", "firefox-esr" },
        { "app-glib-a-b-c-1.scope", "" },
        { "session-2.scope", "" },
        { "user@1000.service", "" },
        { "app-.scope", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            X11DesktopEntryResolver::unitApplicationId(QString::fromUtf8(c.unit)), QString::fromUtf8(c.id))
            << c.unit;
}

TEST(X11DesktopEntryResolver, AnEntryGivenByPathTakesASharedStartupWMClass)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("My Term.desktop"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=T\nExec=env xterm\nStartupWMClass=XTerm\n");
    // Flushes the text to disk before the entry is read back by path.
    file.close();
    X11DesktopEntryResolver::Entries entries = sampleEntries();
    // add() tells whether the path gave an entry: a folder and a missing file are both refused.
    EXPECT_TRUE(entries.add(path));
    EXPECT_FALSE(entries.add(folder.path()));
    EXPECT_FALSE(entries.add(folder.filePath(QStringLiteral("missing.desktop"))));
    // debian-xterm.desktop in the sample claims XTerm too, so this shows that the entry given by
    // path wins a shared class.
    EXPECT_EQ(X11DesktopEntryResolver(entries).desktopIdOf({ { QStringLiteral("XTerm") }, {}, {} }),
        QStringLiteral("My Term.desktop"));
    // "env" in Exec= leads nowhere.
    EXPECT_EQ(X11DesktopEntryResolver(entries).desktopIdOf({ { QStringLiteral("env") }, {}, {} }), QString());
}

} // namespace
} // namespace quorvel
