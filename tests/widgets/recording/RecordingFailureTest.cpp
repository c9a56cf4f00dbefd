/*
 * Drives a recording start in the fully composed application while the save folder sits on a
 * read-only disk. The start is run by command and confirmed on the panel, and the refusal must
 * then reach both the floating receipt and the status line. The recorder must end idle with
 * nothing left in the folder.
 */
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingWiring.h"
#include "core/l10n/SaveFailureText.h"
#include "core/windows/PanelWindow.h"
#include "support/ComposedApplication.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"
#include "support/SmallDisk.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace quorvel;

// A start the save folder refuses is told at once, on a receipt as well as the panel's status
// line, with the system's reason in the user's language.
TEST(RecordingFailure, AStartIntoAReadOnlyFolderSaysWhyOnAReceipt)
{
    SmallDisk disk(64 * 1024, SmallDisk::Access::readOnly);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a read-only disk needs root";
    const QString folder = QDir::toNativeSeparators(disk.path());
    const std::pair<ResolvedAppLanguage, QString> cases[] {
        { ResolvedAppLanguage::english,
            QStringLiteral("Recording failed to start. Could not write %1: the disk is read-only") },
        { ResolvedAppLanguage::simplifiedChinese, QStringLiteral("录制未能启动。无法写入 %1：磁盘为只读") },
    };
    for (const auto& [language, format] : cases) {
        SCOPED_TRACE(int(language));
        // A new application for each language, so the state and the status line start afresh. The
        // receipt comes from a shared presenter, which is why the wait below compares its whole
        // text and not just its visibility.
        ComposedApplication app;
        rendertest::LanguageScope scope(language);
        app.settings->setRecordingSaveDirectory(disk.path());
        app.environment->services().router().run(QStringLiteral("startScreenRecording"));
        RecordingConfirmPanel* confirm = app.environment->recording().confirmPanel();
        ASSERT_NE(confirm, nullptr);
        // Emitting the panel's signal stands in for the user's choice to start.
        emit confirm->startChosen();

        // One full sentence is the source of both texts. The receipt and the status line each pass
        // it through their own SaveFailureText function, so the expected values follow whatever
        // shaping those do.
        const QString expected = format.arg(folder);
        FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
        // The receipt shows once the start's call has returned.
        EXPECT_TRUE(processEventsUntil([&] {
            return receipt.isVisible()
                && receipt.message() == QStringLiteral("⚠ ") + SaveFailureText::forReceipt(expected);
        })) << receipt.message().toStdString();
        receipt.grab().save(screenshotPath(QStringLiteral("recording-failure-receipt-")
            + QLatin1String(language == ResolvedAppLanguage::english ? "en" : "zh")));
        EXPECT_EQ(
            app.environment->services().panel().statusMessage(), SaveFailureText::forStatusLine(expected));
        EXPECT_EQ(app.environment->recording().state(), ScreenRecordingState::idle);
        // The refused start must not leave a partial movie or a temporary file.
        EXPECT_TRUE(QDir(disk.path()).isEmpty());
    }
}
