#include "core/editor/KeyGridBindingDraft.h"

#include "core/actions/AppGroupTarget.h"
#include "core/actions/BuiltInActions.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

std::optional<QString> text(const char* value)
{
    return QString::fromUtf8(value);
}

} // namespace

TEST(KeyGridBindingDraft, SingleURLGetsASchemeOnlyWhenItHasNone)
{
    const struct {
        const char* raw;
        std::optional<QString> normalized;
    } cases[] = {
        { "  example.com \n", text("https://example.com") },
        { "ftp://files.example/x", text("ftp://files.example/x") },
        { "example.com/?next=https://other.example", text("example.com/?next=https://other.example") },
        { "mailto:someone@example.com", text("https://mailto:someone@example.com") },
        { "HTTPS://Example.COM", text("HTTPS://Example.COM") },
        { "", std::nullopt },
        { " \t\n\u3000", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyGridBindingDraft::normalizedURLValue(QString::fromUtf8(c.raw)), c.normalized) << c.raw;
}

TEST(KeyGridBindingDraft, TypedURLListSplitsAtAnyWhiteSpaceAndKeepsOrderAndRepeats)
{
    const struct {
        const char* name;
        const char* typed;
        QStringList urls;
    } cases[] = {
        { "spaces, blank lines and indents separate", "a.example b.example\n\n c.example\n",
            { "https://a.example", "https://b.example", "https://c.example" } },
        { "repeats stay", "a.example\r\na.example", { "https://a.example", "https://a.example" } },
        { "tabs and wide spaces", "\ta.example\u3000https://b.example\u2028",
            { "https://a.example", "https://b.example" } },
        { "only blanks", " \n\n\t ", {} },
        { "nothing", "", {} },
        // Schemes are not judged here: what a URL binding may open is decided when it runs.
        { "scheme-like text without a marker gets one", "javascript:alert(1)",
            { "https://javascript:alert(1)" } },
        { "a marker anywhere keeps the text", "file:///etc/passwd javascript://%0Aalert(1)",
            { "file:///etc/passwd", "javascript://%0Aalert(1)" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyGridBindingDraft::normalizedURLValues(QString::fromUtf8(c.typed)), c.urls) << c.name;
}

TEST(KeyGridBindingDraft, TenThousandTypedLinesGiveTenThousandURLs)
{
    QString typed;
    for (int i = 0; i < 10000; ++i)
        typed += QStringLiteral("  host%1.example/path \n\n").arg(i);
    const QStringList urls = KeyGridBindingDraft::normalizedURLValues(typed);
    ASSERT_EQ(urls.size(), 10000);
    EXPECT_EQ(urls.first(), QStringLiteral("https://host0.example/path"));
    EXPECT_EQ(urls.last(), QStringLiteral("https://host9999.example/path"));

    const std::optional<KeyGridBindingDraft> group = KeyGridBindingDraft::linkGroup(urls);
    ASSERT_TRUE(group);
    EXPECT_EQ(AppGroupTarget::decode(group->target), urls);
}

TEST(KeyGridBindingDraft, URLDraftIsTitledByTheHostAsWritten)
{
    const struct {
        const char* raw;
        const char* target;
        const char* title;
    } cases[] = {
        { " GitHub.COM/Quorvel ", "https://GitHub.COM/Quorvel", "GitHub.COM" },
        { "https://user:secret@Docs.Example:8443/a?b#c", "https://user:secret@Docs.Example:8443/a?b#c",
            "Docs.Example" },
        { "http://[::1]:8080/", "http://[::1]:8080/", "::1" },
        { "file:///home/user/notes.txt", "file:///home/user/notes.txt", "file:///home/user/notes.txt" },
        { "javascript:alert(1)", "https://javascript:alert(1)", "https://javascript:alert(1)" },
        { "example.com/?r=https://x", "example.com/?r=https://x", "example.com/?r=https://x" },
        // The host as typed, where the parser would complete or encode it.
        { "2", "https://2", "2" },
        { "https://例子.测试/页面", "https://例子.测试/页面", "例子.测试" },
        { "HTTPS://Bücher.Example", "HTTPS://Bücher.Example", "Bücher.Example" },
    };
    for (const auto& c : cases) {
        const std::optional<KeyGridBindingDraft> draft = KeyGridBindingDraft::url(QString::fromUtf8(c.raw));
        ASSERT_TRUE(draft) << c.raw;
        EXPECT_EQ(*draft,
            (KeyGridBindingDraft { ActionBindingKind::url, QString::fromUtf8(c.target),
                QString::fromUtf8(c.title), QStringLiteral("URL"), QString::fromUtf8(c.title),
                std::nullopt }))
            << c.raw;
    }
    EXPECT_FALSE(KeyGridBindingDraft::url(QStringLiteral(" \n ")));
}

TEST(KeyGridBindingDraft, GroupsAreNamedByTheirMembersUnlessGivenAName)
{
    const QStringList paths { QStringLiteral("/usr/share/applications/safari.desktop"),
        QStringLiteral("/usr/share/applications/mail.desktop") };
    const QStringList names { QStringLiteral("Safari"), QStringLiteral("Mail") };
    const struct {
        std::optional<QString> customName;
        const char* title;
        const char* trigger;
    } cases[] = {
        { std::nullopt, "Safari + Mail", "safari + mail" },
        { text("  "), "Safari + Mail", "safari + mail" },
        { text(" Writing\n"), "Writing", "writing safari + mail" },
        { text("safari + mail"), "safari + mail", "safari + mail safari + mail" },
    };
    for (const auto& c : cases) {
        const std::optional<KeyGridBindingDraft> draft
            = KeyGridBindingDraft::appGroup(paths, names, c.customName);
        ASSERT_TRUE(draft) << c.title;
        EXPECT_EQ(*draft,
            (KeyGridBindingDraft { ActionBindingKind::appGroup, AppGroupTarget::encode(paths),
                QString::fromUtf8(c.title), QStringLiteral("App group"), QString::fromUtf8(c.trigger),
                std::nullopt }))
            << c.title;
    }
    EXPECT_FALSE(KeyGridBindingDraft::appGroup({}, names));
}

TEST(KeyGridBindingDraft, LinkGroupsNormaliseTheirMembers)
{
    const std::optional<KeyGridBindingDraft> draft = KeyGridBindingDraft::linkGroup(
        { QStringLiteral(" News.Example "), QString(), QStringLiteral("https://docs.example/x") });
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->kind, ActionBindingKind::appGroup);
    EXPECT_EQ(AppGroupTarget::decode(draft->target),
        QStringList({ QStringLiteral("https://News.Example"), QStringLiteral("https://docs.example/x") }));
    EXPECT_EQ(draft->title, QStringLiteral("News.Example + docs.example"));
    EXPECT_EQ(draft->trigger, QStringLiteral("news.example + docs.example"));
    // Found by the letters the user typed.
    const std::optional<KeyGridBindingDraft> international
        = KeyGridBindingDraft::linkGroup({ QStringLiteral("例子.测试"), QStringLiteral("10.1") });
    ASSERT_TRUE(international);
    EXPECT_EQ(international->title, QStringLiteral("例子.测试 + 10.1"));
    EXPECT_TRUE(international->trigger.contains(QStringLiteral("例子")));
    EXPECT_EQ(KeyGridBindingDraft::linkGroupDisplayNames(
                  { QStringLiteral("a.example"), QStringLiteral(" "), QStringLiteral("file:///tmp/x") }),
        QStringList({ QStringLiteral("a.example"), QStringLiteral("file:///tmp/x") }));
    EXPECT_FALSE(KeyGridBindingDraft::linkGroup({ QStringLiteral(" "), QString() }));
}

TEST(KeyGridBindingDraft, FactoriesWriteTheFixedTexts)
{
    using Draft = KeyGridBindingDraft;
    const std::optional<QString> terminal = QStringLiteral("terminal");
    const struct {
        const char* name;
        Draft made;
        Draft expected;
    } cases[] = {
        { "app", Draft::app(QStringLiteral("/apps/Files.desktop"), QStringLiteral("Files")),
            { ActionBindingKind::app, "/apps/Files.desktop", "Files", "Application", "files",
                std::nullopt } },
        { "folder", Draft::folder(QStringLiteral("/home/u/Photos"), QStringLiteral("Photos")),
            { ActionBindingKind::folder, "/home/u/Photos", "Photos", "Folder", "photos", std::nullopt } },
        { "background script",
            Draft::shellScript(QStringLiteral("/s/backup.sh"), QStringLiteral("Backup"), false),
            { ActionBindingKind::shellScript, "/s/backup.sh", "Backup", "Shell script",
                "backup shell script 脚本", std::nullopt } },
        { "terminal script",
            Draft::shellScript(QStringLiteral("/s/Top.command"), QStringLiteral("Top"), true),
            { ActionBindingKind::shellScript, "/s/Top.command", "Top", "Shell script",
                "top shell script 脚本", terminal } },
        { "defaults",
            Draft::withDefaults(
                ActionBindingKind::builtInAction, QStringLiteral("x"), QStringLiteral("Do It")),
            { ActionBindingKind::builtInAction, "x", "Do It", "Local action", "do it", std::nullopt } },
        { "given texts",
            Draft::withDefaults(ActionBindingKind::url, QStringLiteral("u"), QStringLiteral("T"),
                QStringLiteral("S"), QStringLiteral("Tr"), terminal),
            { ActionBindingKind::url, "u", "T", "S", "Tr", terminal } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.made, c.expected) << c.name;

    // An absent shell mode and an empty one are different drafts.
    Draft emptyMode = Draft::shellScript(QStringLiteral("/s/a.sh"), QStringLiteral("A"), false);
    emptyMode.shellMode = QString();
    EXPECT_NE(emptyMode, Draft::shellScript(QStringLiteral("/s/a.sh"), QStringLiteral("A"), false));
}

TEST(KeyGridBindingDraft, BuiltInDraftCopiesTheDescriptor)
{
    const BuiltInActionDescriptor& descriptor = BuiltInActions::all().first();
    EXPECT_EQ(KeyGridBindingDraft::builtInAction(descriptor),
        (KeyGridBindingDraft { ActionBindingKind::builtInAction, descriptor.id, descriptor.title,
            descriptor.subtitle, descriptor.trigger, std::nullopt }));
}
