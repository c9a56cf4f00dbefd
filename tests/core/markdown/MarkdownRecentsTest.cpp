#include "core/markdown/MarkdownRecents.h"
#include "core/settings/PreferenceStore.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QStringList noted(const QStringList& paths)
{
    PreferenceStore defaults;
    for (const QString& path : paths)
        MarkdownRecents::note(path, defaults);
    return MarkdownRecents::existing(defaults, [](const QString&) { return true; });
}

TEST(MarkdownRecents, KeepsTheNewestEightOnceEach)
{
    EXPECT_EQ(noted({ "/d/a.md", "/d/b.md", "/d/a.md" }), (QStringList { "/d/a.md", "/d/b.md" }));
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine.append(QStringLiteral("/d/%1.md").arg(i));
    const QStringList kept = noted(nine);
    ASSERT_EQ(kept.size(), 8);
    EXPECT_EQ(kept.front(), "/d/9.md");
    EXPECT_EQ(kept.back(), "/d/2.md");
}

TEST(MarkdownRecents, StoresStandardizedPathsAndRemovesThem)
{
    PreferenceStore defaults;
    MarkdownRecents::note("/d/x/../a.md", defaults);
    MarkdownRecents::note("/d/./b.md", defaults);
    EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), (QStringList { "/d/b.md", "/d/a.md" }));
    MarkdownRecents::remove("/d/a.md", defaults);
    EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), (QStringList { "/d/b.md" }));
    MarkdownRecents::clear(defaults);
    EXPECT_FALSE(defaults.contains("markdown.recentFiles"));
}

TEST(MarkdownRecents, ExistingSkipsMissingFilesButKeepsThemStored)
{
    PreferenceStore defaults;
    defaults.setStringList("markdown.recentFiles", { "/d/gone.md", "/d/here.md" });
    EXPECT_EQ(MarkdownRecents::existing(defaults, [](const QString& path) { return path == "/d/here.md"; }),
        QStringList { "/d/here.md" });
    EXPECT_EQ(defaults.stringListValue("markdown.recentFiles")->size(), 2);
}

TEST(MarkdownRecents, AValueOfAnotherKindCountsAsEmpty)
{
    for (const QJsonValue& wrong :
        { QJsonValue(42), QJsonValue(QStringLiteral("/d/a.md")), QJsonValue(QJsonArray { 1, 2 }) }) {
        PreferenceStore defaults;
        defaults.setValue("markdown.recentFiles", wrong);
        EXPECT_TRUE(MarkdownRecents::existing(defaults, [](const QString&) { return true; }).isEmpty());
        MarkdownRecents::note("/d/a.md", defaults);
        EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), QStringList { "/d/a.md" });
    }
}

TEST(MarkdownRecents, MenuTitlesNameTheFolderOnlyForSharedNames)
{
    const QStringList listed { "/p/a/readme.md", "/p/b/readme.md", "/p/notes.md" };
    EXPECT_EQ(MarkdownRecents::menuTitle(listed[0], listed), QStringLiteral("readme.md — a"));
    EXPECT_EQ(MarkdownRecents::menuTitle(listed[1], listed), QStringLiteral("readme.md — b"));
    EXPECT_EQ(MarkdownRecents::menuTitle(listed[2], listed), QStringLiteral("notes.md"));
}

} // namespace
