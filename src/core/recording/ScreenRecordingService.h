#pragma once

#include "core/foundation/SerialQueue.h"
#include "core/recording/GifExporting.h"
#include "core/recording/RecordingDelivery.h"
#include "core/recording/RecordingPauseLedger.h"
#include "core/recording/RecordingSession.h"
#include "core/recording/ScreenRecorder.h"
#include "core/recording/ScreenRecordingState.h"
#include "core/settings/RecordingOutputFormat.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// One recording at a time over a ScreenRecorder: start, pause, resume and stop with the texts the
// user sees. Its answers are error texts, nothing on success. Every change of state is reported
// at once; a recording's end is reported exactly once, after its file was delivered. The movie is
// finished, and a GIF converted from an intermediate movie, on a worker thread of its own while
// the state stays finalizing.
// Main thread.
class ScreenRecordingService {
public:
    struct Callbacks {
        std::function<void(ScreenRecordingState)> onStateChanged;
        std::function<void(const QString&)> onEvent;
        std::function<void(const QString& path)> onSaved;
        std::function<void(bool recording)> onRecordingStateChanged;
        // The started text, with the sound's warning when there is one.
        std::function<void(const QString&)> onStarted;
        // A recording that ended badly or whose GIF failed: the user must learn of it at once, not
        // only on the status line.
        std::function<void(const QString&)> onFailed;
    };

    // GIFs are at most this wide and this many frames per second.
    static constexpr int gifMaxWidth = 800;
    static constexpr int gifFramesPerSecond = 12;

    ScreenRecordingService(std::shared_ptr<ScreenRecorder> recorder, std::function<QDateTime()> now);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // The after-save action, run before the saved text, which says what it did.
    void setAfterSave(std::function<RecordingDelivery(const QString& path)> afterSave)
    {
        m_afterSave = std::move(afterSave);
    }
    void setGifExporter(std::shared_ptr<GifExporting> exporter) { m_gifExporter = std::move(exporter); }

    ScreenRecordingState state() const { return m_state; }
    const RecordingSession& session() const { return m_session; }
    // The movie being written, or the last one written.
    const QString& outputPath() const { return m_outputPath; }
    // A stopped recording is being turned into its GIF, its movie being finished first.
    bool isExportingGif() const
    {
        return m_exportingGif || (m_finishingMovie && m_format == RecordingOutputFormat::gif);
    }
    // Seconds recorded, paused time left out; absent unless recording.
    std::optional<double> elapsedRecordingTime() const;

    // `request.fileName` is filled here from the start time; a GIF records a ".mov" first.
    std::optional<QString> startRecording(const RecordingTarget& target, ScreenRecorderRequest request,
        RecordingOutputFormat format = RecordingOutputFormat::mp4);
    std::optional<QString> pause();
    std::optional<QString> resume();
    // The movie is finished on the worker; the end (and a GIF's) is reported when it is done.
    std::optional<QString> stopRecording();
    // The application is going: a recording still running is finished, and a movie or GIF
    // being finished is waited for, before this returns. The recorder's threads have ended then.
    void finishBeforeExit();
    // The recorder stopped by itself: the recording ends with its error. Nothing when idle.
    void recorderFailed();
    // The microphone went away; the recording goes on with what is left.
    void microphoneLost();
    // A sound source delivered nothing for a second; the recording goes on with silence for it.
    void soundSourceQuiet(RecordingSoundSource source);
    static QString soundSourceQuietText(RecordingSoundSource source);
    // Whether `text` is a started text that carries a warning: what the movie will lack.
    static bool carriesStartWarning(const QString& text);
    // The recorder cannot keep up and the movie loses frames; the recording goes on.
    void framesDropping();

private:
    // The started text, with the sound's warning when sound was asked for and is missing.
    static QString startedText(const ScreenRecorderStart& started);
    void setState(ScreenRecordingState state);
    void complete(const ScreenRecorderOutcome& outcome);
    // The recording ended with `text`; what it wrote, if anything, is offered.
    void fail(const QString& text, long long framesWritten);
    // On the status line and to the user at once.
    void failure(const QString& text);
    void exportGif();
    void save(const QString& path, const std::optional<QString>& gifError);
    void end();
    void event(const QString& text);

    std::shared_ptr<ScreenRecorder> m_recorder;
    std::shared_ptr<GifExporting> m_gifExporter = std::make_shared<UnavailableGifExporter>();
    std::function<QDateTime()> m_now;
    Callbacks m_callbacks;
    std::function<RecordingDelivery(const QString& path)> m_afterSave;
    RecordingSession m_session;
    RecordingPauseLedger m_pauses;
    ScreenRecordingState m_state = ScreenRecordingState::idle;
    QString m_outputPath;
    RecordingOutputFormat m_format = RecordingOutputFormat::mp4;
    bool m_finishingMovie = false;
    bool m_exportingGif = false;
    // Finishing a movie (the encoder drained, the file closed: seconds on a busy machine or a slow
    // disk) and converting it to a GIF run one at a time on a queue of their own: the main thread
    // keeps serving the user and the quit gate's heartbeat, and a long conversion never holds up
    // the shared queue's short work (a screenshot's encoding). The queue is declared first so that
    // it outlives the receiver of their results: going away, it waits for the work under way,
    // which thus never leaves half a GIF; the receiver, gone first, is given nothing more.
    SerialQueue m_finishing { QStringLiteral("com.quorvel.recording-finish") };
    QObject m_finishedHere;
};

} // namespace quorvel
