/*
 * Drives ScreenRecordingService through whole recordings with a fake recorder, a fake GIF exporter
 * and a clock the tests move by hand. A start goes straight to the recorder; a stop returns at
 * once in the finalizing state, the recorder is stopped on a worker thread, and the end comes back
 * through the event loop, so the tests serve events until the service is idle. What the service
 * tells is gathered from its callbacks and compared in order. ScreenRecordingActionRouter is
 * tested over the same fixture and also with its calls left unset.
 */
#include "core/recording/ScreenRecordingService.h"
#include "core/l10n/L10n.h"
#include "core/recording/RecordingOutputNaming.h"
#include "core/recording/ScreenRecordingActionRouter.h"

#include "support/EventWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <vector>

using namespace quorvel;
using State = ScreenRecordingState;

namespace {

const QString noneInProgress = QStringLiteral("No recording is in progress.");

// The service and the test hold the same object, so a test sets the answers before a call and
// reads afterwards what was asked. startAnswer and outcome are returned as they stand, apart from
// the path that start fills in.
struct FakeRecorder : ScreenRecorder {
    ScreenRecorderStart startAnswer;
    // The first number is the count of frames: with 0 there the service reports that nothing was
    // saved. The default is an ordinary recording that ends well.
    ScreenRecorderOutcome outcome { 90, 0, std::nullopt };
    std::vector<bool> pauses;
    // Stops come on the service's worker.
    std::atomic<int> stops = 0;
    ScreenRecorderRequest lastRequest;

    ScreenRecorderStart start(const ScreenRecorderRequest& request) override
    {
        lastRequest = request;
        ScreenRecorderStart answer = startAnswer;
        // A successful answer without a path gets the one the service asked for, so the movie's
        // name follows from the request; an answer with an error is left as it is.
        if (!answer.error && answer.outputPath.isEmpty())
            answer.outputPath = request.folder + u'/' + request.fileName;
        return answer;
    }
    void setPaused(bool paused) override { pauses.push_back(paused); }
    // When set, a stop holds until it is ready (5 s at most), as a draining encoder does on a
    // busy machine.
    std::shared_future<void> stopHeld;
    // Written on the worker that runs stop and read by the test on the main thread, hence atomic.
    std::atomic<bool> stoppedOnMainThread = false;

    ScreenRecorderOutcome stop() override
    {
        stoppedOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // The limit keeps a test that does not fulfil its promise from hanging. The count goes up
        // after the wait, so stops tells how many stops have got past it.
        if (stopHeld.valid())
            stopHeld.wait_for(std::chrono::seconds(5));
        ++stops;
        return outcome;
    }
};

// Writes a one-byte GIF beside the movie, or fails with its text; it notes what it was asked.
struct FakeGifExporter : GifExporting {
    std::optional<QString> failure;
    QString askedMovie;
    QString askedGif;
    int askedWidth = 0;
    int askedFps = 0;

    GifExportResult exportGif(const QString& movie, const QString& gif, int maxWidth, int fps) override
    {
        askedMovie = movie;
        askedGif = gif;
        askedWidth = maxWidth;
        askedFps = fps;
        if (failure)
            return { {}, failure };
        QFile file(gif);
        file.open(QIODevice::WriteOnly);
        file.write("G");
        return { gif, std::nullopt };
    }
};

// A service over a fake recorder and a clock the test moves; it notes every callback.
struct ServiceFixture {
    // Declared before the service, as now is, because members are built in this order and the
    // service takes the recorder in its initialiser.
    std::shared_ptr<FakeRecorder> recorder = std::make_shared<FakeRecorder>();
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'772'719'629, Qt::UTC);
    // The clock reads now at each call, so moving now moves the service's time. It holds this, as
    // the callbacks do, so a copied fixture would still work on the first one.
    ScreenRecordingService service { recorder, [this] { return now; } };
    std::vector<State> states;
    std::vector<QString> events;
    std::vector<QString> saved;
    std::vector<bool> recordingChanges;
    std::vector<QString> statuses;
    std::vector<QString> started;
    std::vector<QString> failures;

    ServiceFixture()
    {
        // The functions are matched by position, and four of them take a single text, so two in
        // the wrong order would compile and fill the wrong vectors.
        service.setCallbacks({
            [this](State s) { states.push_back(s); },
            [this](const QString& text) { events.push_back(text); },
            [this](const QString& path) { saved.push_back(path); },
            [this](bool recording) { recordingChanges.push_back(recording); },
            [this](const QString& text) { started.push_back(text); },
            [this](const QString& text) { failures.push_back(text); },
        });
    }

    std::optional<QString> start(RecordingOutputFormat format = RecordingOutputFormat::mp4,
        const QString& folder = QStringLiteral("/tmp/Videos"))
    {
        // Just the folder is set; the service supplies the file name. The result is nullopt on
        // success and otherwise the text of the refusal.
        ScreenRecorderRequest request;
        request.folder = folder;
        return service.startRecording(RecordingTarget::fullDisplay(), request, format);
    }

    // Serves events until the stopped recording has ended.
    bool untilIdle()
    {
        // The worker's result reaches the service through the event loop, so waiting without
        // serving events would not see the end.
        return processEventsUntil([this] { return service.state() == State::idle; });
    }

    ScreenRecordingActionRouter router()
    {
        return { [this] { return service.state(); }, [this] { return service.pause(); },
            [this] { return service.resume(); }, [this] { return service.stopRecording(); },
            [this](const QString& text) { statuses.push_back(text); } };
    }
};

} // namespace

TEST(ScreenRecordingService, StartNamesTheFileAndReportsAtOnce)
{
    ServiceFixture f;
    EXPECT_EQ(f.start(), std::nullopt);
    EXPECT_EQ(f.service.state(), State::recording);
    EXPECT_TRUE(f.service.session().isRecording());
    // The name uses local time. The clock stands at 14:07:09 UTC on 5 March 2026, which is already
    // 6 March in zones ten or more hours ahead, so the expected text stops before the last digit
    // of the day.
    EXPECT_TRUE(f.recorder->lastRequest.fileName.startsWith(QStringLiteral("Ombril Recording 2026-03-0")));
    EXPECT_TRUE(f.recorder->lastRequest.fileName.endsWith(QStringLiteral(".mp4")));
    EXPECT_EQ(f.states, std::vector<State> { State::recording });
    EXPECT_EQ(f.recordingChanges, std::vector<bool> { true });
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_TRUE(f.events[0].startsWith(QStringLiteral("Recording — ")));

    EXPECT_EQ(f.start(), QStringLiteral("A recording is already in progress."));
}

TEST(ScreenRecordingService, ARefusedStartLeavesEverythingIdle)
{
    ServiceFixture f;
    f.recorder->startAnswer.error = QStringLiteral("Cannot open display");
    EXPECT_EQ(f.start(), QStringLiteral("Recording failed to start. Cannot open display"));
    EXPECT_EQ(f.service.state(), State::idle);
    EXPECT_EQ(f.service.session().state(), RecordingState::idle());
    // The caller learns of the refusal from the return value; no state change is announced, so a
    // listener does not see a recording that begins and ends at once.
    EXPECT_TRUE(f.states.empty());
    EXPECT_TRUE(f.recordingChanges.empty());
}

TEST(ScreenRecordingService, PauseAndResumeKeepTheShownTimeStill)
{
    ServiceFixture f;
    f.start();
    f.now = f.now.addSecs(10);
    EXPECT_EQ(f.service.pause(), std::nullopt);
    // A second pause is refused with the text for no recording, and the recorder does not hear of
    // it: pauses below holds one true and one false.
    EXPECT_EQ(f.service.pause(), noneInProgress);
    f.now = f.now.addSecs(30);
    EXPECT_EQ(f.service.elapsedRecordingTime(), 10.0);
    EXPECT_EQ(f.service.resume(), std::nullopt);
    EXPECT_EQ(f.service.resume(), noneInProgress);
    f.now = f.now.addSecs(5);
    // 45 s have passed since the start and 30 of them were paused, which leaves 15.
    EXPECT_EQ(f.service.elapsedRecordingTime(), 15.0);
    EXPECT_EQ(f.recorder->pauses, (std::vector<bool> { true, false }));
    EXPECT_EQ(f.states, (std::vector<State> { State::recording, State::paused, State::recording }));
}

TEST(ScreenRecordingService, StopEndsWithOneIdleAndTheOutcomesText)
{
    struct Case {
        ScreenRecorderOutcome outcome;
        QString text;
        bool saved;
    };
    // An error wins over the frame count: the third case has 60 frames, yet it is told as a
    // failure. The texts for a saved and a failed file stop before the file name, which depends on
    // the time zone.
    const Case cases[] = {
        { { 60, 0, std::nullopt }, QStringLiteral("Saved to /tmp/Videos: "), true },
        { { 0, 0, std::nullopt },
            QStringLiteral("Recording stopped before any frames arrived; nothing was saved."), false },
        { { 60, 0, QStringLiteral("No space left on device") },
            QStringLiteral("Recording stopped unexpectedly. Could not write /tmp/Videos/"), false },
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        f.recorder->outcome = c.outcome;
        f.start();
        // Stopping out of a pause covers the longer path; the pause shows in states but not in
        // recordingChanges, which gets one entry at the start and one at the end.
        f.service.pause();
        EXPECT_EQ(f.service.stopRecording(), std::nullopt);
        EXPECT_TRUE(f.untilIdle());
        EXPECT_EQ(f.states,
            (std::vector<State> { State::recording, State::paused, State::finalizing, State::idle }));
        EXPECT_EQ(f.recordingChanges, (std::vector<bool> { true, false }));
        EXPECT_TRUE(f.events.back().startsWith(c.text)) << f.events.back().toStdString();
        EXPECT_EQ(f.saved.size(), c.saved ? 1u : 0u);
        EXPECT_EQ(f.service.session().state(), RecordingState::idle());
        EXPECT_EQ(f.service.elapsedRecordingTime(), std::nullopt);
        EXPECT_EQ(f.service.stopRecording(), noneInProgress);
        EXPECT_EQ(f.recorder->stops.load(), 1);
    }
}

TEST(ScreenRecordingService, TheMovieIsFinishedOffTheMainThreadWhichGoesOnServingEvents)
{
    ServiceFixture f;
    std::promise<void> finished;
    // Holds the worker inside stop until the promise is fulfilled, which keeps the service in
    // finalizing while the checks below run.
    f.recorder->stopHeld = finished.get_future().share();
    f.start();
    EXPECT_EQ(f.service.stopRecording(), std::nullopt);
    bool served = false;
    // Fires once the main thread is back in its event loop, which must happen while the recorder
    // is still stopping.
    QTimer::singleShot(0, [&] { served = true; });
    EXPECT_TRUE(processEventsUntil([&] { return served; }, 1000));
    EXPECT_EQ(f.service.state(), State::finalizing);
    EXPECT_TRUE(f.saved.empty());
    EXPECT_EQ(f.service.stopRecording(), noneInProgress);

    finished.set_value();
    EXPECT_TRUE(f.untilIdle());
    EXPECT_FALSE(f.recorder->stoppedOnMainThread.load());
    EXPECT_EQ(f.saved.size(), 1u);
    EXPECT_EQ(f.recorder->stops.load(), 1);
}

TEST(ScreenRecordingService, ARecorderThatFailsEndsTheRecordingWithItsError)
{
    struct Case {
        QString error;
        ResolvedAppLanguage language;
        // The text after "Recording stopped unexpectedly. ", "%1" being the movie.
        QString detail;
    };
    // Taken from the running system, so the comparison holds whatever words its C library uses for
    // a full disk.
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const Case cases[] {
        // The system's words for a common write failure are told in the user's language.
        { full, ResolvedAppLanguage::english, QStringLiteral("Could not write %1: the disk is full") },
        { full, ResolvedAppLanguage::simplifiedChinese, QStringLiteral("无法写入 %1：磁盘已满") },
        { QString::fromLocal8Bit(std::strerror(EIO)), ResolvedAppLanguage::english,
            QStringLiteral("Could not write %1: input/output error") },
        // Any other text is the engine's own.
        { QStringLiteral("Invalid data found when processing input"), ResolvedAppLanguage::english,
            QStringLiteral("Invalid data found when processing input") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        // The language is shared by the whole process and is read when a text is made, so it is
        // set before the service runs and put back after the loop for the tests that compare
        // English.
        L10n::setCurrent(c.language);
        ServiceFixture f;
        f.service.recorderFailed();
        EXPECT_TRUE(f.states.empty());

        // recorderFailed carries no text: the service learns the cause from the outcome that stop
        // returns.
        f.recorder->outcome = { 12, 0, c.error };
        const QTemporaryDir folder;
        f.start(RecordingOutputFormat::mp4, folder.path());
        // The frames written before the failure are on the disk.
        QFile partial(f.service.outputPath());
        ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
        partial.close();
        f.service.recorderFailed();
        EXPECT_TRUE(f.untilIdle());
        // replace works in place, so it is given a copy of the constant text. A detail without %1
        // passes through unchanged.
        const QString failure = L10n::tr(L10nKey::recordingStoppedUnexpectedlyFormat,
            QString(c.detail).replace(QStringLiteral("%1"), QDir::toNativeSeparators(partial.fileName())));
        EXPECT_EQ(f.events.back(), failure);
        // Told at once, and what was written is offered.
        EXPECT_EQ(f.failures, std::vector<QString> { failure });
        EXPECT_EQ(f.saved, std::vector<QString> { partial.fileName() });
        EXPECT_EQ(f.recordingChanges, (std::vector<bool> { true, false }));
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST(ScreenRecordingActionRouter, EachStateDecidesTheCall)
{
    struct Case {
        int startsAndPauses; // 0 idle, 1 recording, 2 paused
        State afterToggle;
        std::vector<QString> toggleStatus;
    };
    const Case cases[] = {
        { 0, State::idle, { noneInProgress } },
        { 1, State::paused, {} },
        { 2, State::recording, {} },
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        // Both non-idle cases start, and the paused one pauses as well. After the toggle they have
        // changed places, so the stop below is tried from paused and from recording.
        if (c.startsAndPauses >= 1)
            f.start();
        if (c.startsAndPauses == 2)
            f.service.pause();
        f.router().togglePause();
        EXPECT_EQ(f.service.state(), c.afterToggle);
        EXPECT_EQ(f.statuses, c.toggleStatus);

        f.router().stopActiveRecording();
        EXPECT_TRUE(f.untilIdle());
        EXPECT_EQ(f.recorder->stops.load(), c.startsAndPauses >= 1 ? 1 : 0);
        f.router().stopActiveRecording();
        EXPECT_EQ(f.statuses.back(), noneInProgress);
    }
}

TEST(ScreenRecordingActionRouter, WithoutAStateItIsIdleAndAFailedCallIsShown)
{
    std::vector<QString> statuses;
    // With no state function set, the router takes the state as idle and needs just setStatus to
    // answer.
    ScreenRecordingActionRouter detached;
    detached.setStatus = [&](const QString& text) { statuses.push_back(text); };
    detached.togglePause();
    detached.stopActiveRecording();
    EXPECT_EQ(statuses, (std::vector<QString> { noneInProgress, noneInProgress }));

    // The copy keeps setStatus, which writes to the same statuses, and gains a recording state
    // whose pause is refused. The refusal's text becomes the status.
    ScreenRecordingActionRouter failing = detached;
    failing.state = [] { return State::recording; };
    failing.pause = [] { return std::optional<QString>(QStringLiteral("busy")); };
    failing.togglePause();
    EXPECT_EQ(statuses.back(), QStringLiteral("busy"));
}

TEST(ScreenRecordingService, TheSavedTextClaimsOnlyWhatTheAfterSaveActionDid)
{
    const std::pair<RecordingDelivery, QString> cases[] = {
        { RecordingDelivery::notified, QStringLiteral("Saved to /tmp/Videos: %1") },
        { RecordingDelivery::shown, QStringLiteral("Saved to /tmp/Videos: %1 — shown in the file manager.") },
        { RecordingDelivery::opened, QStringLiteral("Saved to /tmp/Videos: %1 — opened.") },
    };
    for (const auto& [delivery, text] : cases) {
        ServiceFixture f;
        std::vector<QString> delivered;
        // The returned value picks the sentence that follows. delivery is copied in by name,
        // because a structured binding cannot be captured by the default & before C++20.
        f.service.setAfterSave([&, delivery = delivery](const QString& path) {
            delivered.push_back(path);
            // The action comes before the text and the chip.
            EXPECT_TRUE(f.saved.empty());
            return delivery;
        });
        f.start();
        f.service.stopRecording();
        ASSERT_TRUE(f.untilIdle());
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(f.events.back(), text.arg(QFileInfo(delivered[0]).fileName()));
        EXPECT_EQ(f.saved, delivered);
    }
}

namespace {

// A GIF recording in a real folder whose movie the fake recorder "wrote".
struct GifFixture : ServiceFixture {
    QTemporaryDir folder;
    std::shared_ptr<FakeGifExporter> exporter = std::make_shared<FakeGifExporter>();
    QString movie;

    GifFixture()
    {
        // The exporter is in place before the recording starts. The path is read once start has
        // returned, and the movie is written here because the fake recorder creates no file;
        // without it there would be nothing to remove after the conversion.
        service.setGifExporter(exporter);
        start(RecordingOutputFormat::gif, folder.path());
        movie = service.outputPath();
        QFile file(movie);
        file.open(QIODevice::WriteOnly);
        file.write("movie");
    }

    void stopAndWait()
    {
        EXPECT_EQ(service.stopRecording(), std::nullopt);
        // The worker may already be done, but its end is handled by the event loop, which has not
        // run since the stop; so the state is still finalizing here, and a new start is refused.
        EXPECT_EQ(service.state(), State::finalizing);
        EXPECT_EQ(service.startRecording(RecordingTarget::fullDisplay(), {}),
            QStringLiteral("A recording is already in progress."));
        EXPECT_TRUE(untilIdle());
    }

    QStringList files() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST(ScreenRecordingService, AGifIsConvertedFromAMovWhileFinalizingAndOnlyTheGifStays)
{
    GifFixture f;
    EXPECT_TRUE(f.movie.endsWith(QStringLiteral(".mov")));
    f.stopAndWait();
    EXPECT_EQ(f.exporter->askedMovie, f.movie);
    EXPECT_EQ(f.exporter->askedGif, RecordingOutputNaming::withExtension(f.movie, QStringLiteral("gif")));
    // The width limit and the frame rate come from the service; the fixture's start asks for
    // neither.
    EXPECT_EQ(f.exporter->askedWidth, 800);
    EXPECT_EQ(f.exporter->askedFps, 12);
    EXPECT_EQ(f.files(), QStringList { QFileInfo(f.exporter->askedGif).fileName() });
    EXPECT_EQ(f.saved, std::vector<QString> { f.exporter->askedGif });
    ASSERT_GE(f.events.size(), 2u);
    EXPECT_EQ(f.events[f.events.size() - 2], QStringLiteral("Exporting GIF…"));
    EXPECT_TRUE(f.events.back().startsWith(QStringLiteral("Saved to ")));
    // The end comes once, after the GIF was delivered.
    EXPECT_EQ(f.recordingChanges, (std::vector<bool> { true, false }));
}

// Going away, the application returns only once the GIF is whole and the movie gone.
TEST(ScreenRecordingService, AGifRecordingFinishedBeforeExitLeavesOnlyTheGif)
{
    GifFixture f;
    // No events are served here, unlike in stopAndWait: the stop, the conversion and the removal
    // of the movie have to be complete when this call returns.
    f.service.finishBeforeExit();
    EXPECT_EQ(f.recorder->stops.load(), 1);
    EXPECT_EQ(f.files(), QStringList { QFileInfo(f.exporter->askedGif).fileName() });
}

TEST(ScreenRecordingService, AFailedConversionKeepsTheMovieAsTheSavedFile)
{
    GifFixture f;
    f.exporter->failure = QStringLiteral("Could not read the recording duration.");
    f.stopAndWait();
    EXPECT_EQ(f.files(), QStringList { QFileInfo(f.movie).fileName() });
    // The movie takes the GIF's place as the saved file, and the reason goes both to events and to
    // failures.
    EXPECT_EQ(f.saved, std::vector<QString> { f.movie });
    const QString failure
        = QStringLiteral("GIF export failed, the video was kept. Could not read the recording duration.");
    EXPECT_EQ(f.events.back(), failure);
    EXPECT_EQ(f.failures, std::vector<QString> { failure });
}

TEST(ScreenRecordingService, AGoodGifWhoseMovieCannotBeRemovedIsStillSaved)
{
    GifFixture f;
    // A movie that is a folder with something in it cannot be removed, even by root.
    QFile::remove(f.movie);
    // The folder takes the movie's path, so the service's removal fails, while the fake exporter,
    // which does not open the movie, still succeeds.
    ASSERT_TRUE(QDir().mkpath(f.movie + QStringLiteral("/inside")));
    f.stopAndWait();
    EXPECT_EQ(f.saved, std::vector<QString> { f.exporter->askedGif });
    EXPECT_TRUE(f.events.back().startsWith(QStringLiteral("Saved to "))) << f.events.back().toStdString();
    EXPECT_TRUE(QFileInfo::exists(f.movie));
}

TEST(ScreenRecordingService, AStartWithoutTheAskedSoundSaysSoAndRecordsOn)
{
    struct Case {
        bool audioUnavailable;
        bool microphoneUnavailable;
        QString warning;
    };
    const Case cases[] = {
        { false, false, QString() },
        { true, false,
            QStringLiteral(
                " Warning: Audio could not be started. Video recording continues without audio.") },
        { false, true, QStringLiteral(" Warning: The microphone is no longer available.") },
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        f.recorder->startAnswer.audioUnavailable = c.audioUnavailable;
        f.recorder->startAnswer.microphoneUnavailable = c.microphoneUnavailable;
        EXPECT_EQ(f.start(), std::nullopt);
        EXPECT_EQ(f.service.state(), State::recording);
        ASSERT_EQ(f.events.size(), 1u);
        EXPECT_TRUE(f.events[0].startsWith(QStringLiteral("Recording — ")));
        // The first case guards the other side: with both sources working the text must carry no
        // warning at all.
        EXPECT_EQ(f.events[0].contains(QStringLiteral(" Warning: ")), !c.warning.isEmpty());
        EXPECT_TRUE(c.warning.isEmpty() || f.events[0].contains(c.warning)) << f.events[0].toStdString();
        // The start's receipt carries the same text, known for a warning by its badge.
        EXPECT_EQ(f.started, f.events);
        EXPECT_EQ(ScreenRecordingService::carriesStartWarning(f.events[0]), !c.warning.isEmpty());
    }
}

TEST(ScreenRecordingService, AQuietSoundSourceIsToldByNameInEitherLanguageWhileRecording)
{
    ServiceFixture f;
    // Without a recording the report is dropped, so the three events counted below are the start's
    // text and one for each source.
    f.service.soundSourceQuiet(RecordingSoundSource::microphone);
    EXPECT_TRUE(f.events.empty());

    f.start();
    f.service.soundSourceQuiet(RecordingSoundSource::microphone);
    f.service.soundSourceQuiet(RecordingSoundSource::systemAudio);
    ASSERT_EQ(f.events.size(), 3u);
    EXPECT_EQ(f.events[1],
        QStringLiteral("Microphone has delivered no sound for a second. Recording continues; the missing "
                       "sound is silent."));
    EXPECT_TRUE(f.events[2].startsWith(QStringLiteral("System audio has delivered no sound")));
    EXPECT_EQ(f.service.state(), State::recording);

    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    // Made while the language is Chinese and compared after English is back, so the later tests
    // find the language they expect.
    const QString chinese = ScreenRecordingService::soundSourceQuietText(RecordingSoundSource::microphone);
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(chinese, QStringLiteral("麦克风已有一秒没有传来声音。录制将继续进行，缺失的声音为静音。"));
}

TEST(ScreenRecordingService, ARecorderThatCannotKeepUpIsToldOnlyWhileRecording)
{
    ServiceFixture f;
    f.service.framesDropping();
    EXPECT_TRUE(f.events.empty());

    f.start();
    f.service.framesDropping();
    EXPECT_EQ(f.service.state(), State::recording);
    // The start's text and this one; the report made while idle added nothing.
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events.back(),
        QStringLiteral("Dropping frames: this computer cannot keep up. Try a smaller area or Smaller file."));
}
