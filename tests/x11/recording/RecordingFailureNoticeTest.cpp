/*
 * Drives the launched application through its router and checks what reaches the user when a
 * recording fails or a recording key has nothing to act on. Both tests read the same two outlets,
 * the panel's status line and the receipt window of the shared feedback presenter. The failure
 * test also searches the top-level windows for the saved chip, and it must see a movie fragment on
 * disk before filling the disk. Receipts are polled for, while status text is compared directly.
 */
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingSavedChip.h"
#include "app/recording/RecordingWiring.h"
#include "core/l10n/SaveFailureText.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"
#include "support/FileContents.h"
#include "support/SmallDisk.h"
#include "widgets/shell/LaunchedDelegate.h"
#include "x11/kit/Wait.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// A recording the disk cannot hold is told the moment it stops, and what it wrote is offered:
// the real recorder, on a disk of its own that fills.
namespace {

using namespace quorvel;
using namespace x11kit;

const RecordingSavedChip* shownChip()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The cast gives null for other window types, so visibility is asked of chips alone; a
        // hidden chip counts as none.
        if (const auto* chip = qobject_cast<const RecordingSavedChip*>(window); chip && chip->isVisible())
            return chip;
    }
    return nullptr;
}

} // namespace

TEST(RecordingFailureNotice, ARecordingThatFillsTheDiskSaysSoAndOffersWhatItWrote)
{
    SmallDisk disk(8 * 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    // Starts out empty rather than as a copy of this process's environment, so it holds just the
    // variable set below.
    QProcessEnvironment environment;
    // The modules folder sits beside the executable: /build/app gives /build/modules.
    environment.insert(QStringLiteral("QUORVEL_MODULE_DIR"),
        QFileInfo(QStringLiteral(QUORVEL_EXECUTABLE)).path() + QStringLiteral("/modules"));
    LaunchedDelegate launched(environment);
    AppEnvironment& app = *launched.delegate->environment();
    // Must be set before the recording starts, so that the movie lands on the disk that will fill.
    launched.delegate->settings().setRecordingSaveDirectory(disk.path());

    app.services().router().run(QStringLiteral("startScreenRecording"));
    RecordingConfirmPanel* confirm = app.recording().confirmPanel();
    ASSERT_NE(confirm, nullptr);
    // Stands in for the user's choice in the panel; the state is asserted right after, so the
    // start must complete within this emit.
    emit confirm->startChosen();
    ASSERT_EQ(app.recording().state(), ScreenRecordingState::recording)
        << app.services().panel().statusMessage().toStdString();
    // The header comes first, then a fragment ("moof") every second.
    QString movie;
    // Each poll reassigns the path, which stays empty unless exactly one movie matches; the last
    // value serves the message and chip checks below.
    ASSERT_TRUE(waitFor([&] {
        const QStringList files = QDir(disk.path()).entryList({ QStringLiteral("Ombril Recording *.mp4") });
        movie = files.size() == 1 ? QDir(disk.path()).filePath(files.first()) : QString();
        return !movie.isEmpty() && fileContents(movie).contains("moof");
    }));

    disk.fill();
    // Nothing here asks for a stop: the recorder has to go idle because of the full disk.
    ASSERT_TRUE(waitFor([&] { return app.recording().state() == ScreenRecordingState::idle; }));
    const QString expected
        = QStringLiteral("Recording stopped unexpectedly. Could not write %1: the disk is full")
              .arg(QDir::toNativeSeparators(movie));
    const FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    // The start receipt may still be showing when the recording stops; the failure replaces it.
    // The receipt and the status line put the reason first and name the file.
    const QString shortened = QStringLiteral("⚠ ") + SaveFailureText::forReceipt(expected);
    EXPECT_TRUE(waitFor([&] { return receipt.isVisible() && receipt.message() == shortened; }));
    // Repeats the wait's text comparison so that a failure prints the actual message.
    EXPECT_EQ(receipt.message(), shortened);
    EXPECT_TRUE(app.services().panel().statusMessage().contains(SaveFailureText::forStatusLine(expected)))
        << app.services().panel().statusMessage().toStdString();
    const RecordingSavedChip* chip = shownChip();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->filePath(), movie);
}

TEST(RecordingFailureNotice, AStopOrPauseKeyWithNothingRecordingSaysWhyAndACancelStaysOnTheStatusLine)
{
    LaunchedDelegate launched;
    AppEnvironment& app = *launched.delegate->environment();
    ASSERT_FALSE(app.services().panel().isVisible());
    const FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    const QString none = QStringLiteral("No recording is in progress.");

    // The user's own cancel needs no telling.
    app.services().router().run(QStringLiteral("startScreenRecording"));
    RecordingConfirmPanel* confirm = app.recording().confirmPanel();
    ASSERT_NE(confirm, nullptr);
    emit confirm->cancelled();
    EXPECT_EQ(app.services().panel().statusMessage(), QStringLiteral("Region recording cancelled."));
    // Lets pending events run first, so a receipt queued by the cancel would be showing by the
    // check.
    QCoreApplication::processEvents();
    // Looks at the text too, so an unrelated receipt still on screen does not fail the test.
    EXPECT_FALSE(receipt.isVisible() && receipt.message().contains(QStringLiteral("cancelled")));

    for (const char* action : { "stopScreenRecording", "pauseScreenRecording" }) {
        // Both actions expect the same text; without clearing, the pause pass could succeed on
        // what stop left behind.
        app.services().panel().setStatus(QString(), false);
        app.services().router().run(QString::fromLatin1(action));
        EXPECT_EQ(app.services().panel().statusMessage(), none) << action;
        EXPECT_TRUE(waitFor([&] {
            return receipt.isVisible() && receipt.message() == QStringLiteral("⚠ ") + none;
        })) << action;
    }
}
