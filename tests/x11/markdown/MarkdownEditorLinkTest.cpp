#include "app/environment/MarkdownEditorLink.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// An editor that cannot start, fails, or ends without ever taking its socket is reported once,
// and the link is ready to start another.
class MarkdownEditorLinkTest : public ::testing::TestWithParam<const char*> { };

TEST_P(MarkdownEditorLinkTest, AnEditorThatNeverServesIsReportedOnce)
{
    QTemporaryDir folder;
    MarkdownEditorLink link(QString::fromLatin1(GetParam()), folder.filePath(QStringLiteral("editor.socket")),
        [] { return MarkdownEditorMessage { MarkdownEditorMessage::Kind::setup }; });
    QSignalSpy stopped(&link, &MarkdownEditorLink::stoppedUnexpectedly);

    link.send(MarkdownEditorMessage { MarkdownEditorMessage::Kind::present });

    ASSERT_TRUE(stopped.wait(10000));
    EXPECT_FALSE(link.isRunning());
    EXPECT_FALSE(stopped.wait(300));
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("editor.socket"))));
}

INSTANTIATE_TEST_SUITE_P(Programs, MarkdownEditorLinkTest,
    ::testing::Values("/nonexistent/ombril-markdown", "/bin/false", "/bin/true"));

} // namespace
