/*
 * Exercises the list of recently opened Markdown files, which is kept in a preference store under
 * one key. Each test fills a fresh store, through the list's own functions or directly, and reads
 * back either the stored value or the filtered list. Whether a file exists is answered by a
 * function passed in, so no real files are needed. The last part merges the changes of two editors
 * that started from the same list.
 */
#include "core/markdown/MarkdownRecents.h"
#include "core/settings/PreferenceStore.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvel;

namespace {

// Notes the paths in order, so the last one given is the newest, and returns the list with every
// file taken as existing.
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
    // Nine files for eight places: noting `/d/9.md` pushes out `/d/1.md`, the oldest.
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
    // Dot segments are resolved before storing, so the removal below finds this entry under its
    // plain spelling `/d/a.md`.
    MarkdownRecents::note("/d/x/../a.md", defaults);
    MarkdownRecents::note("/d/./b.md", defaults);
    EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), (QStringList { "/d/b.md", "/d/a.md" }));
    MarkdownRecents::remove("/d/a.md", defaults);
    EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), (QStringList { "/d/b.md" }));
    MarkdownRecents::clear(defaults);
    // Clearing removes the key itself rather than storing an empty list.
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
        // A number, a bare string and an array of numbers all read as an empty list, and the next
        // note replaces them with a proper one.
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

// Two editors, each changing the list it was given: what one did meanwhile stays when the other
// reports its change. With nothing done meanwhile, the change is taken as it is.
struct MergeCase {
    // Names the case in failure messages and, with underscores for spaces, in the test's own name.
    const char* name;
    // `before` is the list one editor was given and `after` what it made of it; `current` is the
    // list as the other editor has left it since.
    QStringList before;
    QStringList after;
    QStringList current;
    QStringList merged;
};

void PrintTo(const MergeCase& entry, std::ostream* out)
{
    *out << entry.name;
}

class RecentsMerge : public ::testing::TestWithParam<MergeCase> { };

TEST_P(RecentsMerge, KeepsWhatTheOtherEditorDidMeanwhile)
{
    const MergeCase& entry = GetParam();
    EXPECT_EQ(MarkdownRecents::merged(entry.before, entry.after, entry.current), entry.merged);
    // The same change on the list it was made from is the change itself.
    EXPECT_EQ(MarkdownRecents::merged(entry.before, entry.after, entry.before), entry.after);
}

const QStringList eight { "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8" };

// In the full list, `/s` was added while the other editor had already put `/n` first and lost
// `/8`. Adding `/s` in front makes nine, so `/7` drops out as well. Clearing removes just the
// files the clearing editor knew of, which is why `/n` stays.
INSTANTIATE_TEST_SUITE_P(Changes, RecentsMerge,
    ::testing::Values(MergeCase { "new file first", { "/x", "/y" }, { "/s", "/x", "/y" },
                          { "/n", "/x", "/y" }, { "/s", "/n", "/x", "/y" } },
        MergeCase { "listed file moved first", { "/x", "/y" }, { "/y", "/x" }, { "/n", "/x", "/y" },
            { "/y", "/n", "/x" } },
        MergeCase { "file removed", { "/x", "/y" }, { "/x" }, { "/n", "/x", "/y" }, { "/n", "/x" } },
        MergeCase { "list cleared", { "/x", "/y" }, {}, { "/n", "/x", "/y" }, { "/n" } },
        MergeCase { "full list pushes its last out", eight,
            { "/s", "/1", "/2", "/3", "/4", "/5", "/6", "/7" },
            { "/n", "/1", "/2", "/3", "/4", "/5", "/6", "/7" },
            { "/s", "/n", "/1", "/2", "/3", "/4", "/5", "/6" } },
        MergeCase { "file the other editor removed stays removed", { "/x", "/y" }, { "/s", "/x", "/y" },
            { "/y" }, { "/s", "/y" } }),
    [](const ::testing::TestParamInfo<MergeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
