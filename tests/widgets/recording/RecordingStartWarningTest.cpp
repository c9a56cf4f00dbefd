/*
 * Checks the timing of two notices that arise almost together: the start receipt that warns of
 * missing sound, and the notice of dropped frames. A recorder double raises both during its start,
 * and an engine wrapper puts it in place of the real one while passing other requests on to the
 * composed application. The test starts a recording through the router and the confirm panel, then
 * polls the receipt and the status line until the second notice replaces the first.
 */
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/EnginePlatform.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingWiring.h"
#include "core/l10n/L10n.h"
#include "core/recording/ScreenRecorder.h"
#include "core/recording/ScreenRecordingService.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"
#include "support/ComposedApplication.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Starts without sound, as with no sound server, and cannot keep up from its first frame.
class DroppingRecorder final : public ScreenRecorder {
public:
    // The drop is reported before start() returns, the earliest moment possible, so the notice is
    // already pending when the start receipt is made. No movie is written: the output path is only
    // put together from the request.
    ScreenRecorderStart start(const ScreenRecorderRequest& request) override
    {
        ScreenRecorderStart started;
        started.outputPath = request.folder + u'/' + request.fileName;
        started.audioUnavailable = true;
        reportFramesDropping();
        return started;
    }
    void setPaused(bool) override { }
    ScreenRecorderOutcome stop() override { return {}; }
};

// The composed application's engines, with that recorder.
class DroppingEngines final : public EnginePlatform {
public:
    // Keeps a reference and does not own the engines, so they must outlive this wrapper.
    explicit DroppingEngines(EnginePlatform& engines)
        : m_engines(engines)
    {
    }
    std::shared_ptr<ScreenRecorder> screenRecorder() override { return m_recorder; }
    std::shared_ptr<GifExporting> gifExporter() override { return m_engines.gifExporter(); }
    std::shared_ptr<TextRecognizing> textRecognizer() override { return m_engines.textRecognizer(); }
    void warmUpTextRecognition() override { }
    std::shared_ptr<BarcodeRecognizing> barcodeRecognizer() override { return m_engines.barcodeRecognizer(); }

private:
    EnginePlatform& m_engines;
    // One recorder for the wrapper's lifetime: every call to screenRecorder() hands out the same
    // object.
    std::shared_ptr<ScreenRecorder> m_recorder = std::make_shared<DroppingRecorder>();
};

} // namespace

// The start receipt says what the movie will lack and keeps its five seconds: the frames the
// recorder drops from the start are told once it has had them, on the receipt and the status line.
TEST(RecordingStartWarning, AFrameDropNoticeWaitsForTheStartReceiptsFiveSeconds)
{
    for (const auto& [language, languageName] : rendertest::languages) {
        SCOPED_TRACE(languageName);
        ComposedApplication app;
        rendertest::LanguageScope scope(language);
        app.settings->setRecordingSaveDirectory(app.root.path());
        app.settings->setRecordingCapturesSystemAudio(true);
        DroppingEngines engines(*app.platform);
        // A second wiring over the application's services, built with the dropping recorder. The
        // checks below read its panel and state, not those of app.environment->recording(). It is
        // declared after the engines it refers to, so it is destroyed before them.
        RecordingWiring recording(
            app.environment->services(), engines, *app.platform, *app.platform, app.environment->capture());
        app.environment->services().router().run(QStringLiteral("startScreenRecording"));
        ASSERT_NE(recording.confirmPanel(), nullptr);

        const QString started = L10n::tr(L10nKey::recordingStartedWithWarningFormat,
            L10n::tr(L10nKey::recordingStartedStatus), L10n::tr(L10nKey::recordingAudioUnavailable));
        const QString dropping = L10n::tr(L10nKey::recordingDroppingFrames);
        // Makes sure the service recognises this text as a start warning, since the test is about
        // how long such a receipt is kept.
        ASSERT_TRUE(ScreenRecordingService::carriesStartWarning(started));
        FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
        const PanelWindow& panel = app.environment->services().panel();
        QElapsedTimer sinceStart;
        // Started before the signal, so the measured time can only be longer than the receipt's
        // own and the lower bound of 5000 stays fair.
        sinceStart.start();
        emit recording.confirmPanel()->startChosen();
        // Checked without pumping events: the start has to be complete when the signal returns.
        ASSERT_EQ(recording.state(), ScreenRecordingState::recording);
        ASSERT_TRUE(processEventsUntil([&] { return receipt.isVisible() && receipt.message() == started; }));
        receipt.grab().save(
            screenshotPath(QStringLiteral("recording-start-warning-%1").arg(QLatin1String(languageName))));

        // Until the drop is told, the start's warning stays on the receipt and the status line.
        qint64 toldAfter = -1;
        // On each poll either both places show the drop notice, which ends the wait, or both must
        // still show the start's text. One changing ahead of the other is a failure. If the notice
        // never comes within 15 seconds, toldAfter stays -1 and the check for 5000 fails as well.
        EXPECT_TRUE(processEventsUntil(
            [&] {
                if (receipt.message() == dropping && panel.statusMessage() == dropping) {
                    toldAfter = sinceStart.elapsed();
                    return true;
                }
                EXPECT_EQ(receipt.message(), started);
                EXPECT_EQ(panel.statusMessage(), started);
                return false;
            },
            15000));
        EXPECT_GE(toldAfter, 5000);
        EXPECT_TRUE(receipt.isVisible());
        receipt.grab().save(screenshotPath(
            QStringLiteral("recording-dropping-after-warning-%1").arg(QLatin1String(languageName))));

        // Ends the recording and waits for idle before the wiring and the application are
        // destroyed and the next language begins.
        recording.router().stopActiveRecording();
        EXPECT_TRUE(processEventsUntil([&] { return recording.state() == ScreenRecordingState::idle; }));
    }
}
