#include "core/recording/ScreenRecordingService.h"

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
    return m_pauses.recordedSeconds(m_session.state().startedAt, m_now());
}

std::optional<QString> ScreenRecordingService::startRecording(
    const RecordingTarget& target, ScreenRecorderRequest request, RecordingOutputFormat format)
{
    if (m_state != ScreenRecordingState::idle || m_session.state().phase != RecordingState::Phase::idle)
        return L10n::tr(L10nKey::recordingAlreadyInProgress);
    const QDateTime startedAt = m_now();
    request.fileName = RecordingOutputNaming::withExtension(RecordingOutputNaming::fileName(startedAt),
        format == RecordingOutputFormat::gif ? QStringLiteral("mov") : QStringLiteral("mp4"));
    const ScreenRecorderStart started = m_recorder->start(request);
    if (started.error)
        return L10n::tr(L10nKey::recordingFailedToStartFormat, *started.error);

    m_session.start(target, startedAt);
    m_pauses = {};
    m_outputPath = started.outputPath;
    m_format = format;
    setState(ScreenRecordingState::recording);
    if (m_callbacks.onRecordingStateChanged)
        m_callbacks.onRecordingStateChanged(true);
    event(startedText(started));
    return std::nullopt;
}

QString ScreenRecordingService::startedText(const ScreenRecorderStart& started)
{
    const QString text = L10n::tr(L10nKey::recordingStartedStatus);
    if (started.audioUnavailable)
        return L10n::tr(
            L10nKey::recordingStartedWithWarningFormat, text, L10n::tr(L10nKey::recordingAudioUnavailable));
    if (started.microphoneUnavailable)
        return L10n::tr(L10nKey::recordingStartedWithWarningFormat, text,
            L10n::tr(L10nKey::recordingMicrophoneUnavailableAtStart));
    return text;
}

std::optional<QString> ScreenRecordingService::pause()
{
    if (m_state != ScreenRecordingState::recording)
        return L10n::tr(L10nKey::recordingNoneInProgress);
    m_recorder->setPaused(true);
    m_pauses.pause(m_now());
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
    if (m_session.beginStopping())
        return L10n::tr(L10nKey::recordingNoneInProgress);
    setState(ScreenRecordingState::finalizing);
    complete(m_recorder->stop());
    return std::nullopt;
}

void ScreenRecordingService::microphoneLost()
{
    if (m_session.isRecording())
        event(L10n::tr(L10nKey::recordingMicrophoneDisconnected));
}

void ScreenRecordingService::framesDropping()
{
    if (m_session.isRecording())
        event(L10n::tr(L10nKey::recordingDroppingFrames));
}

void ScreenRecordingService::recorderFailed()
{
    if (m_session.isRecording())
        stopRecording();
}

void ScreenRecordingService::complete(const ScreenRecorderOutcome& outcome)
{
    if (outcome.error) {
        event(L10n::tr(L10nKey::recordingStoppedUnexpectedlyFormat, *outcome.error));
    } else if (outcome.framesWritten == 0 || m_outputPath.isEmpty()) {
        event(L10n::tr(L10nKey::recordingStoppedNoFrames));
    } else if (m_format == RecordingOutputFormat::gif) {
        exportGif();
        return;
    } else {
        save(m_outputPath, std::nullopt);
    }
    end();
}

void ScreenRecordingService::exportGif()
{
    m_exportingGif = true;
    event(L10n::tr(L10nKey::recordingExportingGIF));
    const QString movie = m_outputPath;
    m_gifQueue.post<GifExportResult>(
        [exporter = m_gifExporter, movie] {
            GifExportResult result = exporter->exportGif(movie,
                RecordingOutputNaming::withExtension(movie, QStringLiteral("gif")), gifMaxWidth,
                gifFramesPerSecond);
            // A movie that will not go away costs nothing: the GIF is still the saved file.
            if (!result.error)
                QFile::remove(movie);
            return result;
        },
        &m_context,
        [this, movie](GifExportResult result) {
            m_exportingGif = false;
            if (result.error)
                save(movie, result.error);
            else
                save(result.path, std::nullopt);
            end();
        });
}

void ScreenRecordingService::save(const QString& path, const std::optional<QString>& gifError)
{
    const RecordingDelivery delivery = m_afterSave ? m_afterSave(path) : RecordingDelivery::notified;
    const QFileInfo file(path);
    if (gifError) {
        event(L10n::tr(L10nKey::recordingGIFExportFailedFormat, *gifError));
    } else {
        const L10nKey text = delivery == RecordingDelivery::shown ? L10nKey::recordingSavedShownFormat
            : delivery == RecordingDelivery::opened               ? L10nKey::recordingSavedOpenedFormat
                                                                  : L10nKey::recordingSavedFormat;
        event(L10n::tr(text, QDir::toNativeSeparators(file.absolutePath()), file.fileName()));
    }
    if (m_callbacks.onSaved)
        m_callbacks.onSaved(path);
}

void ScreenRecordingService::end()
{
    m_session.finish();
    m_pauses = {};
    setState(ScreenRecordingState::idle);
    if (m_callbacks.onRecordingStateChanged)
        m_callbacks.onRecordingStateChanged(false);
}

void ScreenRecordingService::setState(ScreenRecordingState state)
{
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
