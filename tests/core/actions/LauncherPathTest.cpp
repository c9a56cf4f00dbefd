/*
 * Checks how text typed as a launch target becomes a path or a URL. A leading home tilde is
 * expanded, the text is then classed as a URL or a file, and openTarget combines both steps into
 * the QUrl to open.
 */
#include "core/actions/LauncherPath.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace quorvel;

TEST(LauncherPath, ExpandsOnlyTheHomeTilde)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(LauncherPath::expand(QStringLiteral("~")), home);
    EXPECT_EQ(LauncherPath::expand(QStringLiteral("~/")), home);
    EXPECT_EQ(LauncherPath::expand(QStringLiteral("~/Apps/editor.desktop")),
        home + QStringLiteral("/Apps/editor.desktop"));
    // The tilde counts only as the first character, alone or before a slash. "~root/x" is not
    // resolved to another user's home, a leading space is not trimmed, and a relative path stays
    // relative.
    for (const char* unchanged : { "~root/x", "Apps/editor.desktop", " ~/x",
             "/usr/share/applications/a.desktop", "https://example.org/~x", "" })
        EXPECT_EQ(LauncherPath::expand(QString::fromUtf8(unchanged)), QString::fromUtf8(unchanged))
            << unchanged;
}

TEST(LauncherPath, URLTargets)
{
    struct Case {
        const char* text;
        bool isURL;
    };
    // A scheme is required, in either case, and file is excluded. Text that does not parse, such
    // as a host with a space or an unclosed bracket, is no URL either.
    const Case cases[] = {
        { "https://example.org", true },
        { "HTTPS://example.org", true },
        { "mailto:someone@example.org", true },
        { "https://zh.wikipedia.org/wiki/日历", true },
        { "file:///tmp/x", false },
        { "FILE:/tmp/x", false },
        { "/usr/share/applications/a.desktop", false },
        { "~/notes.md", false },
        { "~https://example.org", false },
        { "example.com", false },
        { "", false },
        { "   ", false },
        { "http://a b.com", false },
        { "http://[::1", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LauncherPath::isURLTarget(QString::fromUtf8(c.text)), c.isURL) << c.text;
}

TEST(LauncherPath, OpenTargetPicksURLOrFile)
{
    // The tilde is expanded before the URL is built, and the space in the name needs no escaping
    // by the caller.
    EXPECT_EQ(LauncherPath::openTarget(QStringLiteral("~/a b.txt")),
        QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/a b.txt")));
    EXPECT_EQ(LauncherPath::openTarget(QStringLiteral("https://example.org/x?y=1")),
        QUrl(QStringLiteral("https://example.org/x?y=1")));
    // isURLTarget says no to file URLs, yet opening one must still give a file URL.
    EXPECT_EQ(LauncherPath::openTarget(QStringLiteral("file:///tmp/x")).scheme(), QStringLiteral("file"));
    EXPECT_TRUE(LauncherPath::fileURL(QStringLiteral("/usr/share/applications/a.desktop")).isLocalFile());
}
