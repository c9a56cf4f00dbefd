/*
 * Checks end to end that rows picked in the clipboard history with real keystrokes are pasted, in
 * order, into the window that had the focus before. The fixture runs ombril as a separate process
 * and keeps the target window in this one. Entries go in through xclip, and each is awaited in the
 * history file; a test then opens the history, picks rows and compares the pastes the target kept.
 * The target has to be active before the history opens. One test calls the platform adapters
 * directly instead.
 */
#include "app/environment/PlatformServices.h"
#include "core/clipboard/AutoPasteAccessibilityTrustChecking.h"
#include "core/clipboard/AutoPasteTargetWindows.h"
#include "support/FileContents.h"
#include "x11/clippaste/PasteTargetWindow.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

// The real ombril process with the clipboard history on Super+X, over a window of this test
// whose paste appends what it receives.
namespace {

using namespace x11kit;

const QString historyTitle = QStringLiteral("Clipboard History");

bool historyShows()
{
    return !windows(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Clipboard History$") })
                .isEmpty();
}

struct PasteOmbril : ::testing::Test {
    OmbrilLauncher ombril;
    PasteTargetWindow target { QStringLiteral("Paste Target") };

    void SetUp() override
    {
        ombril.acceptSyntheticModifiers();
        const QJsonObject binding { { "directKey", "x" }, { "globalTrigger", true }, { "id", "key-x" },
            { "kind", "builtInAction" }, { "subtitle", QString() }, { "target", "openClipboardHistory" },
            { "title", "Clipboard" }, { "trigger", QString() } };
        ombril.writeBindings(QJsonDocument(QJsonArray { binding }).toJson());
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        target.show();
        ASSERT_TRUE(waitFor([&] { return windowTitled(target.windowTitle()) != 0; }));
        ASSERT_TRUE(activate(quint32(target.winId())));
    }
    // Runs before the members are destroyed, so ombril is stopped while the target window still
    // exists; it also runs when SetUp failed.
    void TearDown() override { ombril.stop(); }

    QString historyFile() const { return ombril.file(QStringLiteral("bindings/clipboard-history.json")); }
    // Copies as another client does and waits until ombril recorded it.
    void copy(const QByteArray& data, const QString& type = QStringLiteral("text/plain"),
        const QByteArray& recorded = {})
    {
        ASSERT_EQ(runTool(QStringLiteral("xclip"),
                      { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), type,
                          QStringLiteral("-i") },
                      data)
                      .exitCode,
            0);
        // The file is searched for plain bytes, and the recorded form may differ from the copied
        // one: Report%20One.pdf is awaited as "Report One.pdf". Without `recorded`, the data
        // should hold nothing that JSON escapes and be new to the history, or an older entry ends
        // the wait at once.
        const QByteArray mark = recorded.isEmpty() ? data : recorded;
        ASSERT_TRUE(waitFor([&] { return fileContents(historyFile()).contains(mark); }))
            << ombril.log().toStdString();
    }
    // The wait goes by the width alone, so no two images of a test may share one. For 64x48 it
    // looks for "width":64}, where the brace keeps 640 from matching.
    void copyImage(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((width * 7) % 360, 200, 220));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        copy(png, QStringLiteral("image/png"), QByteArray("\"width\":") + QByteArray::number(width) + "}");
    }
    void openHistory()
    {
        key(QStringLiteral("super+x"));
        ASSERT_TRUE(waitFor(historyShows)) << ombril.log().toStdString();
        // A shown window need not have the focus yet, and keys sent too early would go to another
        // window, so becoming active is awaited separately.
        ASSERT_TRUE(waitFor([] { return activeWindow() == windowTitled(historyTitle); }))
            << "active " << activeWindow() << ", history windows "
            << windows({ QStringLiteral("--name"), QStringLiteral("^Clipboard History$") }).size()
            << ", shown " << windowTitled(historyTitle);
    }
    bool targetReceived(const QStringList& pastes)
    {
        return waitFor([&] { return target.pastes == pastes; });
    }
};

// The adapters themselves, on this desktop: XTEST is there, the active window is known and an
// activation request reaches the window manager.
TEST(X11AutoPasteAdapters, TrustTheActiveWindowAndActivation)
{
    quorvel::PlatformServices platform { QProcessEnvironment::systemEnvironment() };
    ASSERT_TRUE(platform.usesX11());
    EXPECT_TRUE(platform.autoPasteTrustChecker().isAccessibilityTrusted());
    PasteTargetWindow first(QStringLiteral("First")), second(QStringLiteral("Second"));
    first.show();
    second.show();
    ASSERT_TRUE(waitFor(
        [&] { return windowTitled(QStringLiteral("First")) && windowTitled(QStringLiteral("Second")); }));
    quorvel::AutoPasteTargetWindows& desktop = platform.autoPasteTargetWindows();
    QList<quint32> seen;
    desktop.observeActiveWindow([&](quint32 window) { seen.append(window); });
    // Second becomes active first, so that the request for First below is a real change the
    // observer has to report.
    ASSERT_TRUE(activate(quint32(second.winId())));
    EXPECT_EQ(desktop.activeWindow(), quint32(second.winId()));
    EXPECT_TRUE(desktop.requestActivation(quint32(first.winId())));
    EXPECT_TRUE(waitFor([&] { return seen.contains(quint32(first.winId())); }));
    EXPECT_FALSE(desktop.exists(0x7fffffff));
    // Drops the callback while `seen` still exists: `platform` was declared earlier and so
    // outlives the list that the lambda refers to.
    desktop.observeActiveWindow({});
}

TEST_F(PasteOmbril, TypingFiltersAndReturnPastesTheNewestMatchIntoTheWindowItCameFrom)
{
    copy("apple pie");
    copy("banana split");
    copy("apple crumble");
    openHistory();
    type(QStringLiteral("apple"));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(targetReceived({ QStringLiteral("apple crumble") }))
        << target.pastes.join('|').toStdString() << ombril.log().toStdString();
    EXPECT_FALSE(historyShows());
    EXPECT_EQ(activeWindow(), quint32(target.winId()));
}

TEST_F(PasteOmbril, CtrlHeldWithThreeThenOnePastesThoseRowsInThatOrderWithOneKeystroke)
{
    copy("t1");
    copy("t2");
    copy("t3");
    openHistory();
    // Rows count from the newest, t3, t2, t1, so 3 and then 1 pick t1 and t3. Ctrl stays down
    // across both digits, which makes them one pick, and the texts are joined by a newline into a
    // single paste.
    xdotool({ QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("key"), QStringLiteral("3"),
        QStringLiteral("key"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("ctrl") });
    EXPECT_TRUE(targetReceived({ QStringLiteral("t1\nt3") }))
        << target.pastes.join('|').toStdString() << ombril.log().toStdString();
}

TEST_F(PasteOmbril, AMixedPickIsPastedItemByItemInOrder)
{
    copyImage(64, 48);
    copy("between");
    copy("file:///tmp/Report%20One.pdf\r\n", QStringLiteral("text/uri-list"), "Report One.pdf");
    openHistory();
    // Rows: Report One.pdf, between, the image. Picked: 3, 2, 1.
    xdotool({ QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("key"), QStringLiteral("3"),
        QStringLiteral("key"), QStringLiteral("2"), QStringLiteral("key"), QStringLiteral("1"),
        QStringLiteral("keyup"), QStringLiteral("ctrl") });
    // Items of different kinds arrive as one paste each, unlike a pick of texts only. The space in
    // the last one comes from QUrl::toString() in the target, which decodes the copied %20.
    EXPECT_TRUE(targetReceived({ QStringLiteral("[image 64x48]"), QStringLiteral("between"),
        QStringLiteral("file:///tmp/Report One.pdf") }))
        << target.pastes.join('|').toStdString() << ombril.log().toStdString();
}

// Ten mixed entries selected in the list (Shift+Down) and pasted with Return, in list order.
TEST_F(PasteOmbril, TenMixedItemsArriveCompleteAndInOrder)
{
    QStringList expected;
    for (int index = 0; index < 10; ++index) {
        switch (index % 3) {
        case 0:
            copy(QByteArray("text item ") + QByteArray::number(index));
            // Prepended because the list shows the newest entry first: index 9 is copied last and
            // heads the list as "text item 9", while "text item 0" ends it.
            expected.prepend(QStringLiteral("text item %1").arg(index));
            break;
        case 1:
            copy(QByteArray("file:///tmp/item-") + QByteArray::number(index) + ".txt\r\n",
                QStringLiteral("text/uri-list"), QByteArray("item-") + QByteArray::number(index) + ".txt");
            expected.prepend(QStringLiteral("file:///tmp/item-%1.txt").arg(index));
            break;
        default:
            // Indexes 2, 5 and 8 come here and give the widths 42, 45 and 48, all different as
            // copyImage() needs.
            copyImage(40 + index, 30);
            expected.prepend(QStringLiteral("[image %1x30]").arg(40 + index));
            break;
        }
    }
    openHistory();
    key(QStringLiteral("Down Tab"));
    for (int step = 0; step < 9; ++step)
        key(QStringLiteral("shift+Down"));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(targetReceived(expected))
        << target.pastes.join('|').toStdString() << ombril.log().toStdString();
}

TEST_F(PasteOmbril, ADecoyActivatedMidSequenceReceivesNothing)
{
    PasteTargetWindow decoy(QStringLiteral("Decoy"));
    decoy.show();
    ASSERT_TRUE(waitFor([&] { return windowTitled(decoy.windowTitle()) != 0; }));
    // Showing the decoy may have moved the focus to it, and the history must open over the target.
    ASSERT_TRUE(activate(quint32(target.winId())));
    copy("file:///tmp/a.txt\r\n", QStringLiteral("text/uri-list"), "a.txt");
    copy("bee-text");
    copy("file:///tmp/c.txt\r\n", QStringLiteral("text/uri-list"), "c.txt");
    // The first paste makes the decoy active, as a user switching windows would.
    const QString decoyID = QString::number(decoy.winId());
    // The signal comes from inside the paste, when the target appends the text, so the switch
    // starts right with the first item. The detached start lets the handler return without waiting
    // for xdotool, and the single shot keeps later pastes from switching again.
    QObject::connect(
        target.document(), &QTextDocument::contentsChanged, &target,
        [decoyID] {
            QProcess::startDetached(QStringLiteral("xdotool"), { QStringLiteral("windowactivate"), decoyID });
        },
        Qt::SingleShotConnection);
    openHistory();
    xdotool({ QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("key"), QStringLiteral("1"),
        QStringLiteral("key"), QStringLiteral("2"), QStringLiteral("key"), QStringLiteral("3"),
        QStringLiteral("keyup"), QStringLiteral("ctrl") });
    ASSERT_TRUE(waitFor([&] { return !target.pastes.isEmpty(); })) << ombril.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return activeWindow() == quint32(decoy.winId()); }));
    EXPECT_TRUE(holdsFor([&] { return decoy.pastes.isEmpty(); }, 1500))
        << decoy.pastes.join('|').toStdString();
    // How many items get through before the switch takes effect depends on timing, so the check is
    // a bound: at least one arrived, but not all three.
    EXPECT_LT(target.pastes.size(), 3);
}

TEST_F(PasteOmbril, EscapeGivesTheFocusBack)
{
    copy("anything");
    openHistory();
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([&] { return !historyShows(); }));
    EXPECT_TRUE(waitFor([&] { return activeWindow() == quint32(target.winId()); }));
    EXPECT_TRUE(target.pastes.isEmpty());
}

// The paste keystroke is Ctrl with the key that types v in the layout in use, and it pastes.
TEST_F(PasteOmbril, PastesUnderAGermanAndARussianFirstLayout)
{
    copy("under another layout");
    for (const QString& layout : { QStringLiteral("de"), QStringLiteral("ru,us") }) {
        ASSERT_EQ(runTool(QStringLiteral("setxkbmap"), { QStringLiteral("-layout"), layout }).exitCode, 0);
        // The same entry is pasted in each round and the whole list is compared, so the first
        // round's paste must go.
        target.pastes.clear();
        openHistory();
        key(QStringLiteral("Return"));
        EXPECT_TRUE(targetReceived({ QStringLiteral("under another layout") }))
            << layout.toStdString() << " " << target.pastes.join('|').toStdString();
    }
    // The layout belongs to the X server and would otherwise stay in force for later tests on this
    // display.
    runTool(QStringLiteral("setxkbmap"), { QStringLiteral("-layout"), QStringLiteral("us") });
}

// Twenty Super+X in a row: the window ends shown or hidden, ombril keeps running, and a pick
// afterwards still pastes.
TEST_F(PasteOmbril, TwentyFastSuperXLeaveItWorking)
{
    copy("still works");
    for (int press = 0; press < 20; ++press)
        key(QStringLiteral("super+x"), 1);
    ASSERT_EQ(ombril.process().state(), QProcess::Running) << ombril.log().toStdString();
    // The presses arrive faster than a busy machine answers them: the window may still be
    // toggling; act once it has kept one state for a while.
    ASSERT_TRUE(waitFor([] {
        // Each try takes the present state and wants it to last; a toggle in between fails the
        // try, and waitFor starts another from the new state.
        const bool shown = historyShows();
        return holdsFor([shown] { return historyShows() == shown; }, 700);
    }));
    // Either end state is accepted but brought to hidden, since the Super+X in openHistory() would
    // close a history that is still showing.
    if (historyShows())
        key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([] { return !historyShows(); }));
    ASSERT_TRUE(activate(quint32(target.winId())));
    openHistory();
    key(QStringLiteral("Return"));
    EXPECT_TRUE(targetReceived({ QStringLiteral("still works") })) << target.pastes.join('|').toStdString();
}

} // namespace
