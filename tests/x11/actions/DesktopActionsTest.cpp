/*
 * Drives the clipboard and window classes from within the test process, with xclip and xterm
 * playing the other applications on the same X server. Clipboard contents are checked from the far
 * side: xclip copies what DesktopClipboard must read, and reads back what it wrote. News of
 * another owner reaches Qt only through events, so most reads are polled with waitFor; one test
 * deliberately holds events back to catch Qt with an outdated server time. The window tests move a
 * real xterm and then check the target rectangles as plain arithmetic.
 */
#include "DesktopTools.h"
#include "core/clipboard/ClipboardCopyBack.h"
#include "core/clipboard/ClipboardEntry.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/ClipboardTextTransforms.h"
#include "platform/clipboard/DesktopClipboard.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/X11WindowArranger.h"
#include "platform/x11/XcbReply.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Who owns the clipboard, asked of the server without letting Qt handle a single event, which
// would bring its idea of the server time up to date.
enum class ClipboardOwner { none, thisProcess, another };

ClipboardOwner clipboardOwner()
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    const auto reply = xcbReply(xcb_get_selection_owner_reply, x11->connection(),
        xcb_get_selection_owner(x11->connection(), x11->atom("CLIPBOARD")));
    if (!reply || reply->owner == XCB_WINDOW_NONE)
        return ClipboardOwner::none;
    const xcb_setup_t* setup = xcb_get_setup(x11->connection());
    // The X server gives each client a base for its window ids and a mask of the bits it may vary,
    // so clearing the mask bits reveals who created the owner's window. With base 0x2400000 and
    // mask 0x1fffff, owner 0x2400007 reduces to the base and is ours, while 0x2600003 reduces to
    // 0x2600000 and is another client's.
    return (reply->owner & ~setup->resource_id_mask) == setup->resource_id_base ? ClipboardOwner::thisProcess
                                                                                : ClipboardOwner::another;
}

} // namespace

TEST(DesktopClipboard, TransformsTheRealClipboardInAnXclipRoundTrip)
{
    DesktopClipboard clipboard(QApplication::clipboard());
    // Taken before xclip runs, so that its copy counts as a change.
    const int before = clipboard.changeCount();
    ASSERT_EQ(x11kit::runTool(QStringLiteral("xclip"),
                  { QStringLiteral("-selection"), QStringLiteral("clipboard") }, "  hello   world \n\n\n")
                  .exitCode,
        0);
    // A change may be announced late by an owner that left before (an earlier test's process).
    std::optional<QString> text;
    ASSERT_TRUE(x11kit::waitFor([&] {
        text = clipboard.readString();
        // Both conditions are needed: the count may rise for a late change of someone else's, and
        // the text alone could be left from an earlier copy.
        return clipboard.changeCount() > before && text == QStringLiteral("  hello   world \n\n\n");
    }));
    // `text` holds a value here, since the wait ended on a match.
    clipboard.writeString(ClipboardTextTransforms::cleanText(*text));
    EXPECT_EQ(x11kit::runTool(QStringLiteral("xclip"),
                  { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") })
                  .output,
        "hello world");
}

TEST(DesktopClipboard, AWriteRightAfterAnotherApplicationsCopyIsOursWhenItReturns)
{
    QTemporaryDir folder;
    QFile theirs(folder.filePath(QStringLiteral("theirs.txt")));
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly) && theirs.write("theirs") == 6);
    // Closing flushes the file, so xclip finds all six bytes when it opens it.
    theirs.close();
    DesktopClipboard clipboard(QApplication::clipboard());
    // Makes this process the owner first, so that xclip has to take the selection from it.
    ASSERT_TRUE(clipboard.writeText(QStringLiteral("ours before")));
    QProcess xclip; // in the foreground, serving until the selection is taken from it
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            theirs.fileName() });
    // No event reaches Qt meanwhile: the last server time it saw is older than xclip's claim.
    const QDeadlineTimer deadline(x11kit::defaultTimeoutMs);
    while (clipboardOwner() != ClipboardOwner::another && !deadline.hasExpired())
        QThread::msleep(2);
    // The loop also ends when the deadline passes, so the owner is checked once more.
    ASSERT_EQ(clipboardOwner(), ClipboardOwner::another);

    EXPECT_TRUE(clipboard.writeText(QStringLiteral("ours after")));
    // The X server ignores a claim dated earlier than the current owner's. A write carrying Qt's
    // outdated time would therefore leave xclip the owner.
    EXPECT_EQ(clipboardOwner(), ClipboardOwner::thisProcess);
    EXPECT_TRUE(xclip.waitForFinished(x11kit::defaultTimeoutMs)) << "xclip kept the selection";
    // Qt, handling the news of xclip's claim only now, still serves what was written last.
    EXPECT_EQ(x11kit::runTool(QStringLiteral("xclip"),
                  { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") })
                  .output,
        "ours after");
}

TEST(DesktopClipboard, RefusesTextThatIsNotUTF8AndLeavesTheBytesAsTheyWere)
{
    DesktopClipboard clipboard(QApplication::clipboard());
    // In Latin-1 the byte e9 is é. In UTF-8 it opens a sequence of three bytes, and the space
    // after it cannot continue one, so the text is malformed although it is offered as
    // UTF8_STRING.
    const QByteArray latin1 = "caf\xe9 au lait";
    const QStringList asUTF8 = { QStringLiteral("-selection"), QStringLiteral("clipboard"),
        QStringLiteral("-t"), QStringLiteral("UTF8_STRING") };
    (void)x11kit::runTool(QStringLiteral("xclip"), asUTF8, latin1);
    // A change may be announced late by an owner that left before (an earlier test's process).
    QString refusal;
    EXPECT_TRUE(x11kit::waitFor([&] {
        try {
            clipboard.readString();
            // Text that reads without an error is still the earlier clipboard content, so the wait
            // goes on.
            return false;
        } catch (const ActionRegistryError& error) {
            refusal = error.errorDescription();
            return true;
        }
    })) << "malformed UTF-8 was read as text";
    EXPECT_TRUE(refusal.endsWith(QStringLiteral("Text is not valid UTF-8."))) << refusal.toStdString();
    // Asks for the raw bytes again, to show that the refused read did not replace or repair them.
    EXPECT_EQ(x11kit::runTool(QStringLiteral("xclip"), QStringList { QStringLiteral("-o") } + asUTF8).output,
        latin1);
    // Well-formed text beyond ASCII still reads.
    (void)x11kit::runTool(QStringLiteral("xclip"), asUTF8, "caf\xc3\xa9 \xe4\xb8\xad");
    EXPECT_TRUE(x11kit::waitFor([&] {
        try {
            return clipboard.readString() == QStringLiteral("café 中");
        } catch (const ActionRegistryError&) {
            // Until the new copy is noticed, the malformed text may still be read and refused;
            // that means "not yet" rather than failure.
            return false;
        }
    }));
}

TEST(DesktopClipboard, AFileEntryIsCopiedBackAsAFileList)
{
    DesktopClipboard clipboard(QApplication::clipboard());
    ClipboardCopyBack copyBack(clipboard, 1024, [](qint64) {});
    const ClipboardEntry entry { QStringLiteral("E1"), ClipboardItemKind::fileURL,
        QStringLiteral("/tmp/Quarterly Report.pdf"), QStringLiteral("Quarterly Report.pdf"), false,
        QDateTime::currentDateTimeUtc(), std::nullopt };
    std::optional<ClipboardCopyBackResult> result;
    copyBack.copyBack(
        entry, [] { return true; }, [&](ClipboardCopyBackResult outcome) { result = outcome; });
    // Nothing waits in between, so the callback must have run before copyBack returned; otherwise
    // `result` is still empty and differs from success.
    ASSERT_EQ(result, ClipboardCopyBackResult::success);
    const QStringList read = { QStringLiteral("-o"), QStringLiteral("-selection"),
        QStringLiteral("clipboard"), QStringLiteral("-t") };
    const QByteArray targets
        = x11kit::runTool(QStringLiteral("xclip"), read + QStringList { QStringLiteral("TARGETS") }).output;
    // text/uri-list is the common format for files; the GNOME one is what its file manager uses
    // for copied files.
    EXPECT_TRUE(targets.contains("text/uri-list")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("x-special/gnome-copied-files")) << targets.toStdString();
    // The space in the name must arrive as %20. Trimming removes the line ending that closes an
    // entry in a URI list.
    EXPECT_EQ(x11kit::runTool(QStringLiteral("xclip"), read + QStringList { QStringLiteral("text/uri-list") })
                  .output.trimmed(),
        "file:///tmp/Quarterly%20Report.pdf");
}

TEST(DesktopClipboard, ReadsAnImageAnotherApplicationCopied)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.png"));
    QImage image(37, 21, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(path);
    DesktopClipboard clipboard(QApplication::clipboard());
    const int before = clipboard.changeCount();
    QProcess xclip; // stays to serve the selection until it is taken over
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            QStringLiteral("image/png"), QStringLiteral("-i"), path });
    ASSERT_TRUE(x11kit::waitFor([&] { return clipboard.changeCount() > before; }));
    const std::optional<QByteArray> read = clipboard.readImageData();
    ASSERT_TRUE(read);
    // Compares the decoded size rather than the bytes, so the PNG may be encoded anew on the way.
    EXPECT_EQ(QImage::fromData(*read).size(), QSize(37, 21));
    // Taking the clipboard over ends xclip's service, so it does not linger into the next test.
    clipboard.writeString(QStringLiteral("done"));
    xclip.waitForFinished(5000);
}

TEST(WindowArrangement, MovesTheActiveWindowWithinTheWorkArea)
{
    QProcess xterm;
    xterm.start(QStringLiteral("xterm"),
        { QStringLiteral("-T"), QStringLiteral("arrange-target"), QStringLiteral("-geometry"),
            QStringLiteral("60x20+300+200") });
    // The arranger is given no window and acts on the active one, so xterm must be activated
    // first.
    const quint32 window = activatedWindowTitled(QStringLiteral("arrange-target"));
    ASSERT_NE(window, 0u);
    const QList<int> extents = frameExtents(window); // left, right, top, bottom
    const QRect screen(0, 0, 1280, 800); // the session's Xvfb screen; openbox reserves no panel

    // Each frame differs from the one before, so every case has to move the window to pass.
    const struct {
        X11WindowArranger::Arrangement arrangement;
        QRect frame;
    } cases[] = {
        { X11WindowArranger::Arrangement::leftHalf, QRect(0, 0, 640, 800) },
        { X11WindowArranger::Arrangement::rightHalf, QRect(640, 0, 640, 800) },
        { X11WindowArranger::Arrangement::maximize, screen },
    };
    X11WindowArranger arranger;
    for (const auto& testCase : cases) {
        ASSERT_EQ(arranger.arrange(testCase.arrangement), X11WindowArranger::Outcome::arranged);
        // The window manager applies a request in its own time, so the geometry is polled even
        // after arrange() reported success.
        EXPECT_TRUE(x11kit::waitFor([&] { return clientFillsFrame(window, testCase.frame, extents); }, 5000))
            << int(testCase.arrangement) << " at " << clientGeometry(window).x() << ","
            << clientGeometry(window).y() << " " << clientGeometry(window).width() << "x"
            << clientGeometry(window).height();
    }
    xterm.kill();
    xterm.waitForFinished(5000);
}

TEST(WindowArrangement, TargetFramesFollowTheLayout)
{
    using A = X11WindowArranger::Arrangement;
    // The offset and the odd width expose a forgotten origin or a lost pixel. The left half gets
    // 1001 / 2 = 500, the right half starts at 100 + 500 = 600 and takes the other 501, ending at
    // 1101 like the area.
    const QRect area(100, 30, 1001, 700);
    EXPECT_EQ(X11WindowArranger::targetFrame(A::leftHalf, area, {}), QRect(100, 30, 500, 700));
    EXPECT_EQ(X11WindowArranger::targetFrame(A::rightHalf, area, {}), QRect(600, 30, 501, 700));
    // Centred by half the spare room: x = 100 + (1001 - 401) / 2 = 400 and y = 30 + (700 - 300) /
    // 2 = 230.
    EXPECT_EQ(X11WindowArranger::targetFrame(A::center, area, QSize(401, 300)), QRect(400, 230, 401, 300));
    // Each side is limited on its own: the width of 3000 shrinks to 1001, while the height of 300
    // fits and stays centred.
    EXPECT_EQ(X11WindowArranger::targetFrame(A::center, area, QSize(3000, 300)),
        QRect(100, 230, 1001, 300)); // never larger
    // Without a work area there is no frame to compute, even for maximize.
    EXPECT_EQ(X11WindowArranger::targetFrame(A::maximize, std::nullopt, {}), std::nullopt);
}
