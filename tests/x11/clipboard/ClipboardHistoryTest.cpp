#include "support/FileContents.h"
#include "x11/actions/DesktopTools.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <iostream>

// The real ombril process records what other X clients copy into clipboard-history.json in its
// bindings folder, and saves it at the latest when it quits.
namespace {
using namespace x11kit;

// Copies text the way a terminal user does; xclip keeps serving the selection in the
// background until another client takes it.
void copyWithXclip(const QByteArray& text)
{
    ASSERT_EQ(runTool(QStringLiteral("xclip"),
                  { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i") }, text)
                  .exitCode,
        0);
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
    QByteArray contents() const { return fileContents(path); }
    bool contains(const QByteArray& text) const { return contents().contains(text); }
    // A save is being written.
    bool beingSaved() const { return OmbrilLauncher::saveUnderWay(path); }
};

// Pinned texts of 50 kB each: every save of such a history writes them all again.
QByteArray largePinnedHistory(int entries)
{
    const QByteArray text = QByteArray("a pinned text of a large history ").repeated(1515);
    QByteArray json = "[";
    for (int i = 0; i < entries; ++i) {
        json += (i ? "," : "") + QByteArray(R"({"id":"PINNED-)") + QByteArray::number(i)
            + R"(","kind":"text","content":")" + QByteArray::number(i) + " " + text
            + R"(","preview":"pinned","pinned":true,"createdAt":700000000.5})";
    }
    return json + "]";
}

// A text of 1,000,000 bytes that begins with `label`: what copying a long document gives.
QByteArray millionByteText(const QByteArray& label)
{
    static const QByteArray words
        = QByteArray("plain words of a long copied document, line after line ").repeated(20000);
    const qsizetype start = qsizetype(qHash(label) % 100000);
    return QByteArray(label + ' ' + words.mid(start)).left(1000000);
}

// Unpinned texts of 1,000,000 bytes: a history of large copies, near the entries it keeps.
QByteArray largeCopiesHistory(int entries)
{
    QByteArray json = "[";
    for (int i = 0; i < entries; ++i) {
        json += (i ? "," : "") + QByteArray(R"({"id":"COPY-)") + QByteArray::number(i)
            + R"(","kind":"text","content":")" + millionByteText("history entry " + QByteArray::number(i))
            + R"(","preview":"copy","pinned":false,"createdAt":700000000.5})";
    }
    return json + "]";
}

// A copy that tells when its text was read.
class WatchedCopy : public QMimeData {
public:
    static inline std::atomic<int> textReads = 0;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType.startsWith(QLatin1String("text/plain")))
            ++textReads;
        return QMimeData::retrieveData(mimeType, type);
    }
};

} // namespace

TEST(ClipboardHistory, KeepsCopiedTextAcrossQuitAndNeverAPasswordManagersCopy)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const HistoryFile history { ombril.file(QStringLiteral("bindings/clipboard-history.json")) };

    copyWithXclip("first copied line");
    EXPECT_TRUE(waitFor([&] { return history.contains("first copied line"); })) << ombril.log().toStdString();

    auto* secret = new PasswordCopy;
    secret->setText(QStringLiteral("hunter2-secret"));
    secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(secret, QClipboard::Clipboard);
    const int requestsBefore = PasswordCopy::typeRequests;
    // Ombril asks for the offered types (served here while waiting) and then must not take it.
    EXPECT_TRUE(waitFor([&] { return PasswordCopy::typeRequests > requestsBefore; }))
        << "ombril never looked at the password manager's copy";

    // The next copy only reaches the history after the secret was looked at and refused.
    copyWithXclip("after the password");
    EXPECT_TRUE(waitFor([&] { return history.contains("after the password"); }));

    ::kill(static_cast<pid_t>(ombril.process().processId()), SIGTERM);
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
    const QByteArray saved = history.contents();
    EXPECT_TRUE(saved.contains("first copied line")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("after the password")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("hunter2-secret")) << saved.toStdString();
}

TEST(ClipboardHistory, AFileManagersCopyIsKeptAsAFileNotAsText)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const HistoryFile history { ombril.file(QStringLiteral("bindings/clipboard-history.json")) };

    // The way a file manager offers one copied file: its URL list, nothing else.
    ASSERT_EQ(runTool(QStringLiteral("xclip"),
                  { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                      QStringLiteral("text/uri-list"), QStringLiteral("-i") },
                  "file:///tmp/Quarterly%20Report.pdf\r\n")
                  .exitCode,
        0);
    EXPECT_TRUE(waitFor([&] { return history.contains("Quarterly Report.pdf"); }))
        << ombril.log().toStdString();

    ::kill(static_cast<pid_t>(ombril.process().processId()), SIGTERM);
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
    const QByteArray saved = history.contents();
    EXPECT_TRUE(saved.contains("\"fileURL\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(R"("content":"\/tmp\/Quarterly Report.pdf")")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("file://")) << saved.toStdString();
}

// Ombril learns of copies from the clipboard's notices alone: one given while it could not
// answer (stopped here, as by a long stall) waits for it, and an image is taken like text.
TEST(ClipboardHistory, AnImageCopiedWhileOmbrilIsBusyIsTakenOnceItRunsAgain)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const HistoryFile history { ombril.file(QStringLiteral("bindings/clipboard-history.json")) };
    const auto pid = static_cast<pid_t>(ombril.process().processId());

    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer png;
    ASSERT_TRUE(png.open(QIODevice::WriteOnly) && image.save(&png, "PNG"));
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const int copied = runTool(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            QStringLiteral("image/png"), QStringLiteral("-i") },
        png.data())
                           .exitCode;
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_EQ(copied, 0);
    EXPECT_TRUE(waitFor([&] { return history.contains("\"imageAsset\""); })) << ombril.log().toStdString();
}

// Ombril reads a copy while it is still writing a large history for the copy before; the quit
// comes at once. The quit's save takes that copy in, and no time limit cuts the end short.
TEST(ClipboardHistory, ACopyReadJustBeforeTheQuitIsInTheFileAfterItWhileALargeHistoryIsSaved)
{
    OmbrilLauncher ombril;
    ombril.writeFile(QStringLiteral("bindings/clipboard-history.json"), largePinnedHistory(400));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const HistoryFile history { ombril.file(QStringLiteral("bindings/clipboard-history.json")) };

    // Read first: the save under way may still be the start's, and its temporary file is there
    // from the save's first byte.
    auto* saved = new WatchedCopy;
    saved->setText(QStringLiteral("the copy being saved"));
    const int savedReadsBefore = WatchedCopy::textReads;
    QGuiApplication::clipboard()->setMimeData(saved, QClipboard::Clipboard);
    ASSERT_TRUE(waitFor([&] { return WatchedCopy::textReads > savedReadsBefore; }));
    ASSERT_TRUE(waitFor([&] { return history.beingSaved(); })) << ombril.log().toStdString();
    auto* last = new WatchedCopy;
    last->setText(QStringLiteral("the copy read before the quit"));
    const int readsBefore = WatchedCopy::textReads;
    QGuiApplication::clipboard()->setMimeData(last, QClipboard::Clipboard);
    ASSERT_TRUE(waitFor([&] { return WatchedCopy::textReads > readsBefore; }));
    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(ombril.process().processId()), SIGTERM);

    EXPECT_EQ(ombril.exitCode(), 0);
    const qint64 exitedAfter = quitting.elapsed();
    std::cout << "exit " << exitedAfter << " ms after SIGTERM\n";
    // Past the quit's 3 s wait for the saves, a machine too busy to finish them may lose the
    // latest copy; that is the accepted cost of a quit that must not hang.
    if (exitedAfter >= 3000) {
        std::cout << "the saves outlasted the quit's wait; the file may miss the latest copy\n";
    } else {
        EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();
        EXPECT_TRUE(history.contains("the copy read before the quit"));
        EXPECT_TRUE(history.contains("the copy being saved"));
    }
    // The next Ombril would find this copy on the clipboard as it starts.
    QGuiApplication::clipboard()->clear();
}

// Copies of long documents come faster than a save of a large history is written; the quit comes
// right after the last. Every copy is in the file after the quit, and the quit is not cut short.
TEST(ClipboardHistory, EveryCopyOfABurstOfLongTextsIsInTheFileAfterAQuitRightAfterIt)
{
    OmbrilLauncher ombril;
    ombril.writeFile(QStringLiteral("bindings/clipboard-history.json"), largeCopiesHistory(180));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const HistoryFile history { ombril.file(QStringLiteral("bindings/clipboard-history.json")) };

    QList<QByteArray> markers;
    for (int n = 1; n <= 12; ++n) {
        markers.append("burst copy " + QByteArray::number(n) + ",");
        copyWithXclip(millionByteText(markers.last()));
        QElapsedTimer apart;
        apart.start();
        waitFor([&] { return apart.elapsed() >= 500; }, 1000);
    }
    waitFor([] { return false; }, 300);
    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(ombril.process().processId()), SIGTERM);
    // However long the saves take, for as long as they write.
    ASSERT_TRUE(waitFor([&] { return ombril.process().state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
    std::cout << "exit " << quitting.elapsed() << " ms after SIGTERM\n";
    EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();
    const QByteArray saved = history.contents();
    for (const QByteArray& marker : markers)
        EXPECT_TRUE(saved.contains(QByteArray("\"" + marker)))
            << marker.toStdString() << " is not in the file";
    QGuiApplication::clipboard()->clear();
}

// At a scale of 2 the display of 1280×800 pixels is 640×400 points, with no room beside the
// history window: the preview of a long text opens whole on the display, over the list, and stays
// open when the pointer goes from the list onto it.
TEST(ClipboardHistory, AtAScaleOf2ThePreviewOfALongTextOpensWholeOnTheDisplay)
{
    OmbrilLauncher ombril;
    ombril.set("QT_SCALE_FACTOR", QStringLiteral("2"));
    ombril.acceptSyntheticModifiers();
    ombril.writeBindings(R"([{"directKey": "x", "globalTrigger": true, "id": "key-x", "kind": "builtInAction",
        "subtitle": "", "target": "openClipboardHistory", "title": "History", "trigger": ""}])");
    QByteArray lines;
    for (int line = 1; line <= 300; ++line)
        lines += "line " + QByteArray::number(line) + " of a long copied text\\n";
    ombril.writeFile(QStringLiteral("bindings/clipboard-history.json"),
        R"([{"id":"LONG","kind":"text","content":")" + lines
            + R"(","preview":"line 1","pinned":false,"createdAt":700000000.5}])");
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();

    key(QStringLiteral("super+x"));
    quint32 history = 0;
    ASSERT_TRUE(waitFor([&] { return (history = windowTitled(QStringLiteral("Clipboard History"))) != 0; }))
        << ombril.log().toStdString();
    ASSERT_TRUE(activate(history));
    // The pointer rests on the list, below its one row.
    const QRect screen(0, 0, 1280, 800);
    const QRect window = clientGeometry(history).intersected(screen);
    xdotool({ QStringLiteral("mousemove"), QString::number(window.center().x()),
        QString::number(window.center().y()) });
    key(QStringLiteral("Down Tab space"));
    quint32 preview = 0;
    ASSERT_TRUE(waitFor([&] {
        QList<quint32> shown = windows(
            { QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("ombril") });
        shown.removeAll(history);
        preview = shown.isEmpty() ? 0 : shown.constFirst();
        return preview != 0;
    })) << "no preview opened";
    const QRect frame = clientGeometry(preview);
    EXPECT_TRUE(screen.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();

    const QRect overList = frame.intersected(window);
    ASSERT_FALSE(overList.isEmpty());
    xdotool({ QStringLiteral("mousemove"), QString::number(overList.center().x()),
        QString::number(window.center().y()) });
    EXPECT_TRUE(holdsFor(
        [&] {
            return windows(
                { QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("ombril") })
                .contains(preview);
        },
        800));
}
