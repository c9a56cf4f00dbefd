#include "support/OmbrilProcess.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

// The real ombril process records what other X clients copy into clipboard-history.json in its
// bindings folder, and saves it at the latest when it quits.
namespace {
using namespace ombriltest;

// Copies text the way a terminal user does; xclip keeps serving the selection in the
// background until another client takes it.
void copyWithXclip(const QByteArray& text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(text);
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(5000));
}

// A copy from a password manager: text plus the hint that it must not be kept. It counts how
// often a client asked what it offers.
class PasswordCopy : public QMimeData {
public:
    static inline std::atomic<int> typeRequests = 0;

    QStringList formats() const override
    {
        ++typeRequests;
        return QMimeData::formats();
    }
};

struct HistoryFile {
    QString path;
    QByteArray contents() const { return readFile(path); }
    bool contains(const QByteArray& text) const { return contents().contains(text); }
};

} // namespace

TEST(ClipboardHistory, KeepsCopiedTextAcrossQuitAndNeverAPasswordManagersCopy)
{
    Ombril ombril;
    QProcess app;
    ombril.start(app);
    const HistoryFile history{ombril.root.filePath(QStringLiteral("bindings/clipboard-history.json"))};

    copyWithXclip("first copied line");
    EXPECT_TRUE(waitUntil([&] { return history.contains("first copied line"); }))
        << app.readAllStandardError().toStdString();

    auto* secret = new PasswordCopy;
    secret->setText(QStringLiteral("hunter2-secret"));
    secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(secret, QClipboard::Clipboard);
    const int requestsBefore = PasswordCopy::typeRequests;
    // Ombril asks for the offered types (served here while waiting) and then must not take it.
    EXPECT_TRUE(waitUntil([&] { return PasswordCopy::typeRequests > requestsBefore; }))
        << "ombril never looked at the password manager's copy";

    // The next copy only reaches the history after the secret was looked at and refused.
    copyWithXclip("after the password");
    EXPECT_TRUE(waitUntil([&] { return history.contains("after the password"); }));

    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    EXPECT_EQ(exitCodeAfter(app), 0) << app.readAllStandardError().toStdString();
    const QByteArray saved = history.contents();
    EXPECT_TRUE(saved.contains("first copied line")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("after the password")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("hunter2-secret")) << saved.toStdString();
}

TEST(ClipboardHistory, AFileManagersCopyIsKeptAsAFileNotAsText)
{
    Ombril ombril;
    QProcess app;
    ombril.start(app);
    const HistoryFile history{ombril.root.filePath(QStringLiteral("bindings/clipboard-history.json"))};

    // The way a file manager offers one copied file: its URL list, nothing else.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                            QStringLiteral("text/uri-list"), QStringLiteral("-i")});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write("file:///tmp/Quarterly%20Report.pdf\r\n");
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(5000));
    EXPECT_TRUE(waitUntil([&] { return history.contains("Quarterly Report.pdf"); }))
        << app.readAllStandardError().toStdString();

    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    EXPECT_EQ(exitCodeAfter(app), 0) << app.readAllStandardError().toStdString();
    const QByteArray saved = history.contents();
    EXPECT_TRUE(saved.contains("\"fileURL\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(R"("content":"\/tmp\/Quarterly Report.pdf")")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("file://")) << saved.toStdString();
}
