#include "core/editor/ImportReviewText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quorvel;

TEST(ImportReviewTextTest, QuotingShowsHiddenCharactersAndEscapesSlashes)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        { QStringLiteral("/usr/bin/x"), QStringLiteral("\"\\/usr\\/bin\\/x\"") },
        { QStringLiteral("a\u202Eb"), QStringLiteral("\"a\\u{202E}b\"") },
        { QStringLiteral("a\u007Fb"), QStringLiteral("\"a\\u{007F}b\"") },
        { QStringLiteral("a\u200Bb"), QStringLiteral("\"a\\u{200B}b\"") },
        { QStringLiteral("line\nnext"), QStringLiteral("\"line\\nnext\"") },
        { QStringLiteral("say \"hi\""), QStringLiteral("\"say \\\"hi\\\"\"") },
        { QStringLiteral("简体"), QStringLiteral("\"简体\"") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportReviewText::quoted(c.in), c.out) << c.in.toStdString();
}

TEST(ImportReviewTextTest, ALinkThatMayStartAProgramIsFlaggedAsAScriptIs)
{
    QTemporaryDir root;
    const QString tool = root.filePath(QStringLiteral("tool"));
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    file.close();
    struct Case {
        ActionBindingKind kind;
        QString target;
        bool flagged;
    };
    const Case cases[] = {
        { ActionBindingKind::url, QStringLiteral("https://example.org/docs"), false },
        { ActionBindingKind::url, QStringLiteral("file:///opt/docs/Docs.desktop"), true },
        { ActionBindingKind::url, QUrl::fromLocalFile(tool).toString(), true },
        { ActionBindingKind::folder, QStringLiteral("/opt/docs/Docs.DESKTOP"), true },
        { ActionBindingKind::folder, tool, true },
        { ActionBindingKind::folder, root.path(), false },
        { ActionBindingKind::app, QStringLiteral("/usr/share/applications/x.desktop"), false },
        { ActionBindingKind::shellScript, tool, true },
    };
    for (const Case& c : cases) {
        ActionBinding binding;
        binding.id = QStringLiteral("b");
        binding.title = QStringLiteral("Docs");
        binding.kind = c.kind;
        binding.target = c.target;
        const QString text = ImportReviewText::text(
            { BindingImportReviewItem::fromCanonicalBinding(binding) }, GlobalTriggerModifierSet {});
        EXPECT_EQ(text.startsWith(QStringLiteral("[1] \u26A0\uFE0E ")), c.flagged) << text.toStdString();
    }
}

TEST(ImportReviewTextTest, LongTextsFromTheFileAreCutAfterTheirQuotes)
{
    BindingImportReviewItem item;
    item.bindingID = QStringLiteral("long");
    item.title = QString(3'000'000, QLatin1Char('T'));
    item.kind = ActionBindingKind::shellScript;
    item.canonicalTargets = { QString(10'000, QLatin1Char('s')), QStringLiteral("short") };
    item.searchTerms = QStringLiteral("ends in\u2026");
    const QString text = ImportReviewText::text({ item }, GlobalTriggerModifierSet {});
    EXPECT_LT(text.size(), 3'000);
    const QString ellipsis(QChar(0x2026));
    EXPECT_TRUE(
        text.contains(QLatin1Char('"') + QString(200, QLatin1Char('T')) + QLatin1Char('"') + ellipsis));
    EXPECT_TRUE(
        text.contains(QLatin1Char('"') + QString(2'000, QLatin1Char('s')) + QLatin1Char('"') + ellipsis));
    EXPECT_TRUE(text.contains(QStringLiteral("\"short\"\n")));
    // A text that ends in the character itself keeps it inside its quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("\"ends in\u2026\"\n")));
}
