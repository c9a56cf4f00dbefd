/*
 * Runs a recording from start to saved file, keeping the recorder, the session, the pause ledger
 * and the state shown to callbacks in step. A stop posts the recorder's slow finish to
 * m_finishing, and its outcome goes to complete(), which reports a failure, saves the movie or
 * posts a GIF export. Each of these paths ends in end(), the one place that returns to idle; until
 * then a new start is refused.
 */
#include "core/recording/ScreenRecordingService.h"

#include "core/l10n/DataFileTranslation.h"
#include "core/l10n/L10n.h"
#include "core/recording/RecordingOutputNaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel {

ScreenRecordingService::ScreenRecordingService(
    std::shared_ptr<ScreenRecorder> recorder, std::function<QDateTime()> now)
    : m_recorder(std::move(recorder))
    , m_now(std::move(now))
{
}

std::optional<double> ScreenRecordingService::elapsedRecordingTime() const
{
    if (!m_session.isRecording())
        return std::nullopt;
    // The ledger leaves paused time out, which the session's own elapsed() would include.
    return m_pauses.recordedSeconds(m_session.state().startedAt, m_now());
}

std::optional<QString> ScreenRecordingService::startRecording(
    const RecordingTarget& target, ScreenRecorderRequest request, RecordingOutputFormat format)
{
    if (m_state != ScreenRecordingState::idle || m_session.state().phase != RecordingState::Phase::idle)
        return L10n::tr(L10nKey::recordingAlreadyInProgress);
    const QDateTime startedAt = m_now();
    // A GIF is first recorded as a .mov and converted after the stop; otherwise the movie itself
    // is the result, as .mp4.
    request.fileName = RecordingOutputNaming::withExtension(RecordingOutputNaming::fileName(startedAt),
        format == RecordingOutputFormat::gif ? QStringLiteral("mov") : QStringLiteral("mp4"));
    // The recorder starts before any state changes, so a failed start leaves the service idle with
    // nothing to undo.
    const ScreenRecorderStart started = m_recorder->start(request);
    if (started.error)
        return L10n::tr(L10nKey::recordingFailedToStartFormat, *started.error);

    // The result can be ignored: the phase was checked to be idle above.
    m_session.start(target, startedAt);
    m_pauses = {};
    // The recorder may have moved on to a numbered name, so its path is kept rather than the
    // requested one.
    m_outputPath = started.outputPath;
    m_format = format;
    setState(ScreenRecordingState::recording);
    if (m_callbacks.onRecordingStateChanged)
        m_callbacks.onRecordingStateChanged(true);
    const QString text = startedText(started);
    event(text);
    if (m_callbacks.onStarted)
        m_callbacks.onStarted(text);
    return std::nullopt;
}

QString ScreenRecordingService::startedText(const ScreenRecorderStart& started)
{
    const QString text = L10n::tr(L10nKey::recordingStartedStatus);
    // One warning at most is given; missing sound altogether takes precedence over a missing
    // microphone.
    if (started.audioUnavailable)
        return L10n::tr(
            L10nKey::recordingStartedWithWarningFormat, text, L10n::tr(L10nKey::recordingAudioUnavailable));
    if (started.microphoneUnavailable)
        return L10n::tr(L10nKey::recordingStartedWithWarningFormat, text,
            L10n::tr(L10nKey::recordingMicrophoneUnavailableAtStart));
    return text;
}

bool ScreenRecordingService::carriesStartWarning(const QString& text)
{
    // Formatting with an empty warning yields the part every warned text begins with. This relies
    // on the format placing the warning last.
    const QString started = L10n::tr(
        L10nKey::recordingStartedWithWarningFormat, L10n::tr(L10nKey::recordingStartedStatus), QString());
    return text.size() > started.size() && text.startsWith(started);
}

std::optional<QString> ScreenRecordingService::pause()
{
    if (m_state != ScreenRecordingState::recording)
        return L10n::tr(L10nKey::recordingNoneInProgress);
    m_recorder->setPaused(true);
    m_pauses.pause(m_now());
    // Only this state and the ledger know of the pause; the session stays in its recording phase,
    // so a paused recording can still be stopped and timed.
    setState(ScreenRecordingState::paused);
    return std::nullopt;
}

std::optional<QString> ScreenRecordingService::resume()
{
    if (m_state != ScreenRecordingState::paused)
        return L10n::tr(L10nKey::recordingNoneInProgress);
    m_pauses.resume(m_now());
    m_recorder->setPaused(false);
    setState(ScreenRecordingState::recording);
    return std::nullopt;
}

std::optional<QString> ScreenRecordingService::stopRecording()
{
    // beginStopping() answers an error when refused, so a value here means that nothing is
    // recording or a stop is already under way.
    if (m_session.beginStopping())
        return L10n::tr(L10nKey::recordingNoneInProgress);
    setState(ScreenRecordingState::finalizing);
    m_finishingMovie = true;
    // The job holds its own shared pointer to the recorder instead of reaching through this
    // service.
    m_finishing.post<ScreenRecorderOutcome>([recorder = m_recorder] { return recorder->stop(); },
        &m_finishedHere,
        [this](const ScreenRecorderOutcome& outcome) {
            m_finishingMovie = false;
            complete(outcome);
        });
    return std::nullopt;
}

void ScreenRecordingService::finishBeforeExit()
{
    // No error means a recording was still running, paused or not, so it is stopped right here,
    // blocking the caller. If a stop had already begun, its posted job is left to the drain below.
    if (!m_session.beginStopping()) {
        setState(ScreenRecordingState::finalizing);
        complete(m_recorder->stop());
    }
    // Draining comes last because complete() may just have posted a GIF export.
    m_finishing.drain();
}

void ScreenRecordingService::microphoneLost()
{
    // A report that arrives once stopping has begun is dropped.
    if (m_session.isRecording())
        event(L10n::tr(L10nKey::recordingMicrophoneDisconnected));
}

void ScreenRecordingService::soundSourceQuiet(RecordingSoundSource source)
{
    if (m_session.isRecording())
        event(soundSourceQuietText(source));
}

QString ScreenRecordingService::soundSourceQuietText(RecordingSoundSource source)
{
    return L10n::tr(L10nKey::recordingSoundSourceQuietFormat,
        L10n::tr(source == RecordingSoundSource::microphone ? L10nKey::recordingConfirmMicrophone
                                                            : L10nKey::recordingConfirmSystemAudio));
}

void ScreenRecordingService::framesDropping()
{
    if (m_session.isRecording())
        event(L10n::tr(L10nKey::recordingDroppingFrames));
}

void ScreenRecordingService::recorderFailed()
{
    // Stopping is what collects the recorder's error; complete() then tells the user. If a stop is
    // already under way, its outcome brings the error.
    if (m_session.isRecording())
        stopRecording();
}

void ScreenRecordingService::complete(const ScreenRecorderOutcome& outcome)
{
    // The error is tested before the frame count, so a recording that failed without a frame is
    // told as a failure rather than as merely empty.
    if (outcome.error) {
        // A full or failing disk is told in the user's language, with the file it stopped.
        const std::optional<QString> reason = DataFileTranslation::writeFailureReason(*outcome.error);
        const QString detail = reason
            ? L10n::tr(L10nKey::dataFileWriteFailedFormat, QDir::toNativeSeparators(m_outputPath), *reason)
            : *outcome.error;
        fail(L10n::tr(L10nKey::recordingStoppedUnexpectedlyFormat, detail), outcome.framesWritten);
    } else if (outcome.framesWritten == 0 || m_outputPath.isEmpty()) {
        event(L10n::tr(L10nKey::recordingStoppedNoFrames));
    } else if (m_format == RecordingOutputFormat::gif) {
        exportGif();
        // Returns without end(): the session stays in its stopping phase until the export's
        // callback ends it, which keeps a new recording from starting meanwhile.
        return;
    } else {
        save(m_outputPath, std::nullopt);
    }
    end();
}

void ScreenRecordingService::fail(const QString& text, long long framesWritten)
{
    failure(text);
    // What was written before the failure still plays up to its last fragment: it is offered too.
    if (framesWritten > 0 && QFileInfo::exists(m_outputPath) && m_callbacks.onSaved)
        m_callbacks.onSaved(m_outputPath);
}

void ScreenRecordingService::failure(const QString& text)
{
    event(text);
    if (m_callbacks.onFailed)
        m_callbacks.onFailed(text);
}

void ScreenRecordingService::exportGif()
{
    m_exportingGif = true;
    event(L10n::tr(L10nKey::recordingExportingGIF));
    m_finishing.post<GifExportResult>(
        [exporter = m_gifExporter, movie = m_outputPath] {
            GifExportResult result = exporter->exportGif(movie,
                RecordingOutputNaming::withExtension(movie, QStringLiteral("gif")), gifMaxWidth,
                gifFramesPerSecond);
            // A movie that will not go away costs nothing: the GIF is still the saved file.
            if (!result.error)
                QFile::remove(movie);
            // On an error the movie has not been removed, because the callback then saves it in
            // place of the GIF.
            return result;
        },
        &m_finishedHere,
        [this](const GifExportResult& result) {
            m_exportingGif = false;
            if (result.error)
                save(m_outputPath, result.error);
            else
                save(result.path, std::nullopt);
            end();
        });
}

void ScreenRecordingService::save(const QString& path, const std::optional<QString>& gifError)
{
    // Delivery runs first because its answer chooses the wording of the saved message. Without a
    // hook the plain wording is used.
    const RecordingDelivery delivery = m_afterSave ? m_afterSave(path) : RecordingDelivery::notified;
    const QFileInfo file(path);
    if (gifError) {
        failure(L10n::tr(L10nKey::recordingGIFExportFailedFormat, *gifError));
    } else {
        const L10nKey text = delivery == RecordingDelivery::shown ? L10nKey::recordingSavedShownFormat
            : delivery == RecordingDelivery::opened               ? L10nKey::recordingSavedOpenedFormat
                                                                  : L10nKey::recordingSavedFormat;
        event(L10n::tr(text, QDir::toNativeSeparators(file.absolutePath()), file.fileName()));
    }
    // Reached after a failed export too, with the movie's path, so the recording is still offered.
    if (m_callbacks.onSaved)
        m_callbacks.onSaved(path);
}

void ScreenRecordingService::end()
{
    // The session and ledger are cleared before the callbacks run, so a handler that reacts to
    // idle finds the service ready for another start.
    m_session.finish();
    m_pauses = {};
    setState(ScreenRecordingState::idle);
    if (m_callbacks.onRecordingStateChanged)
        m_callbacks.onRecordingStateChanged(false);
}

void ScreenRecordingService::setState(ScreenRecordingState state)
{
    // Stored before the callback, so a handler that asks for the state gets the new one.
    m_state = state;
    if (m_callbacks.onStateChanged)
        m_callbacks.onStateChanged(state);
}

void ScreenRecordingService::event(const QString& text)
{
    if (m_callbacks.onEvent)
        m_callbacks.onEvent(text);
}

} // namespace quorvel
