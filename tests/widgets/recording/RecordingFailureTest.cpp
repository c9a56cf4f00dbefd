#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingWiring.h"
#include "core/l10n/L10n.h"
#include "core/windows/PanelWindow.h"
#include "support/ComposedApplication.h"
#include "support/RenderLanguages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A folder no file can be made in. Its mode stops everyone but root; sysfs stops root too.
QString unwritableFolder(const QTemporaryDir& root)
{
    const QString folder = root.filePath(QStringLiteral("read-only"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe-XXXXXX")));
    return probe.open() ? QStringLiteral("/sys/kernel") : folder;
}

} // namespace

TEST(RecordingFailure, AStartIntoAReadOnlyFolderSaysWhyOnAReceipt)
{
    for (const auto& [language, name] : rendertest::languages) {
        SCOPED_TRACE(name);
        ComposedApplication app;
        rendertest::LanguageScope scope(language);
        const QString folder = unwritableFolder(app.root);
        app.settings->setRecordingSaveDirectory(folder);
        app.environment->services().router().run(QStringLiteral("startScreenRecording"));
        RecordingConfirmPanel* confirm = app.environment->recording().confirmPanel();
        ASSERT_NE(confirm, nullptr);
        emit confirm->startChosen();

        const QString expected = L10n::tr(L10nKey::recordingFailedToStartFormat,
            folder + QStringLiteral(": ") + QStringLiteral("Permission denied"));
        const FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
        EXPECT_TRUE(receipt.isVisible());
        EXPECT_EQ(receipt.message(), QStringLiteral("⚠ ") + expected);
        EXPECT_EQ(app.environment->services().panel().statusMessage(), expected);
        EXPECT_EQ(app.environment->recording().state(), ScreenRecordingState::idle);
    }
}
