/*
 * Two threads carry the picture: the grab thread reads, numbers and scales it, then queues it, and
 * the encode thread hands it to the writer. Sound comes in on PulseAudio's thread, is placed by
 * the same timeline and waits in m_sound for the encode thread. m_mutex guards what they share,
 * m_wake rouses the encode thread and m_soundArrived the wait in stop(). stop() ends these in a
 * fixed order, grab thread, sound, encode thread, so that the last samples can be cut to the final
 * picture before the writer finishes.
 */
#include "platform/media/FfmpegScreenRecorder.h"

#include "platform/media/FfmpegMovieWriter.h"
#include "platform/media/MonotonicClock.h"
#include "platform/media/PulseAudioCapture.h"
#include "platform/media/ScreenFrameScaler.h"
#include "platform/media/X11ScreenGrabber.h"

#include <chrono>

extern "C" {
#include <libavutil/frame.h>
}

namespace quorvel {

FfmpegScreenRecorder::FfmpegScreenRecorder(std::function<void()> beforeEncoding)
    : m_beforeEncoding(std::move(beforeEncoding))
{
}

FfmpegScreenRecorder::~FfmpegScreenRecorder()
{
    // Destroying a std::thread that is still joinable ends the program, so both are joined through
    // stop() first.
    if (m_grabThread.joinable() || m_encodeThread.joinable())
        stop();
}

ScreenRecorderStart FfmpegScreenRecorder::start(const ScreenRecorderRequest& asked)
{
    // A thread that ended by itself stays joinable, so after a failure this still answers "busy"
    // until stop() has been called.
    if (m_grabThread.joinable())
        return { QStringLiteral("busy"), {} };
    // A copy, because startAudio() clears the sound flags when capture fails and the writer must
    // open with what is left.
    ScreenRecorderRequest request = asked;
    const X11ScreenGrabber::Area area { request.sourceX, request.sourceY, request.sourceWidth,
        request.sourceHeight };
    auto grabber = std::make_unique<X11ScreenGrabber>();
    if (auto error = grabber->open(area, request.framesPerSecond, request.showsCursor))
        return { error, {} };
    // Before the movie: without a sound server the movie gets no sound track.
    const bool audioUnavailable = startAudio(request).has_value();
    auto writer = std::make_unique<FfmpegMovieWriter>();
    if (auto error = writer->open(request)) {
        m_audio.reset();
        return { error, {} };
    }

    m_scaler = std::make_unique<ScreenFrameScaler>(
        area, grabber->visible(), request.outputWidth, request.outputHeight);
    m_grabber = std::move(grabber);
    m_writer = std::move(writer);
    {
        // Sound may already be arriving.
        const std::lock_guard lock(m_mutex);
        // Until the timeline exists soundArrived() drops what it is given, so sound that comes
        // while the writer opens is not counted as delivered.
        m_timeline = std::make_unique<RecordingFrameTimeline>(request.framesPerSecond);
        m_loss = std::make_unique<RecordingFrameLoss>(request.framesPerSecond);
        m_framesPerSecond = request.framesPerSecond;
        m_lastFrame = -1;
        m_error.reset();
        // Set before the encode thread starts: with nothing queued and m_grabbing false, that
        // thread would return at once.
        m_grabbing = true;
        m_startedAt = monotonicNanoseconds();
    }
    // A previous stop() leaves this true, which would end the new grab loop before its first
    // frame.
    m_stopRequested = false;
    m_encodeThread = std::thread([this] { encodeLoop(); });
    m_grabThread = std::thread([this] { grabLoop(); });
    return { std::nullopt, m_writer->path(), audioUnavailable, m_audio && m_audio->microphoneMissing() };
}

std::optional<QString> FfmpegScreenRecorder::startAudio(ScreenRecorderRequest& request)
{
    if (!request.capturesSystemAudio && !request.capturesMicrophone)
        return std::nullopt;
    {
        const std::lock_guard lock(m_mutex);
        // The mix and the watch exist before capture starts, since the first samples can come
        // while m_audio->start() is still running.
        m_mix = std::make_unique<RecordingAudioMix>(2, audioWaitFrames);
        m_soundWatch = std::make_unique<RecordingSoundWatch>(2);
        setSourceActive(PulseAudioCapture::systemAudio, request.capturesSystemAudio);
        setSourceActive(PulseAudioCapture::microphone, request.capturesMicrophone);
        m_sound.clear();
    }
    m_audio = std::make_unique<PulseAudioCapture>();
    PulseAudioCapture::Callbacks callbacks;
    callbacks.samples = [this](PulseAudioCapture::Source source, std::int64_t at, const float* data,
                            std::int64_t frames) { soundArrived(source, at, data, frames); };
    callbacks.microphoneLost = [this] {
        {
            const std::lock_guard lock(m_mutex);
            setSourceActive(PulseAudioCapture::microphone, false);
        }
        reportMicrophoneLost();
    };
    // Called without m_mutex: start() waits for PulseAudio's thread, whose callbacks take that
    // lock, so holding it here could block both for good.
    std::optional<QString> error
        = m_audio->start(request.capturesSystemAudio, request.capturesMicrophone, std::move(callbacks));
    const std::lock_guard lock(m_mutex);
    if (error) {
        // A failed start has already shut down its own loop, so no callback can be waiting for
        // m_mutex while this is destroyed under it.
        m_audio.reset();
        m_mix.reset();
        m_soundWatch.reset();
        request.capturesSystemAudio = false;
        request.capturesMicrophone = false;
    } else if (m_audio->microphoneMissing()) {
        setSourceActive(PulseAudioCapture::microphone, false);
    }
    return error;
}

void FfmpegScreenRecorder::setSourceActive(int source, bool active)
{
    if (m_mix)
        m_mix->setActive(source, active);
    if (m_soundWatch)
        m_soundWatch->setActive(source, active);
}

void FfmpegScreenRecorder::soundArrived(
    int source, std::int64_t nanoseconds, const float* interleaved, std::int64_t frames)
{
    const std::lock_guard lock(m_mutex);
    if (!m_timeline || !m_mix)
        return;
    // Noted before the timeline is asked, because frameNumber() holds back the first picture until
    // each source has delivered. A block of 1024 frames at 48,000 a second counts as 21,333,333
    // ns.
    m_soundWatch->delivered(
        source, monotonicNanoseconds(), frames * 1'000'000'000LL / PulseAudioCapture::sampleRate);
    // The lock is held to the end of this method, so awaitSound() looks again only after these
    // samples are in the mix.
    m_soundArrived.notify_all();
    // Sound before the first frame, while paused, or before the clock is fixed again is dropped;
    // the mix fills what is missing with silence.
    const std::optional<std::int64_t> at = m_timeline->outputNanoseconds(nanoseconds);
    if (!at)
        return;
    // Rounds to the nearest sample frame, with the half added away from zero because integer
    // division cuts towards zero. At 48,000 a second, 20,833 ns gives 1,499,984,000 /
    // 1,000,000,000 = 1, where plain division would give 0.
    const std::int64_t firstFrame
        = (*at * PulseAudioCapture::sampleRate + (*at >= 0 ? 500'000'000 : -500'000'000)) / 1'000'000'000;
    m_mix->add(source, firstFrame, interleaved, frames);
    if (std::optional<RecordingAudioMix::Chunk> ready = m_mix->take(pictureEnd())) {
        m_sound.push_back(std::move(*ready));
        m_wake.notify_one();
    }
    // Sound that keeps coming but lands nowhere is as lost as sound that stopped.
    for (int each : { PulseAudioCapture::systemAudio, PulseAudioCapture::microphone })
        m_soundWatch->missing(each, m_mix->missing(each) * 1'000'000'000LL / PulseAudioCapture::sampleRate);
}

std::int64_t FfmpegScreenRecorder::pictureEnd() const
{
    // Frames count from 0, so the end is one past the last: frame 29 at 30 a second gives 30 *
    // 48,000 / 30 = 48,000, one second. Before the first frame m_lastFrame is -1 and the result is
    // 0. The max keeps the divisor above zero.
    return (m_lastFrame + 1) * PulseAudioCapture::sampleRate / std::max(1, m_framesPerSecond);
}

std::optional<std::int64_t> FfmpegScreenRecorder::frameNumber(std::int64_t nanoseconds)
{
    if (!m_soundWatch)
        return m_timeline->frameNumber(nanoseconds);
    // The movie begins once every sound source delivers, so none misses its start; a source that
    // stays quiet too long is not waited for.
    if (m_lastFrame < 0 && !m_soundWatch->everyoneDelivered()
        && nanoseconds - m_startedAt < soundStartNanoseconds)
        return std::nullopt;
    const std::optional<std::int64_t> number = m_timeline->frameNumber(nanoseconds);
    // m_lastFrame stays -1 until queueFrame() runs, so this marks the movie's first picture, and
    // quiet is measured from there.
    if (number && m_lastFrame < 0)
        m_soundWatch->watchFrom(nanoseconds);
    // The handler only passes the news on, so it is told with the lock held.
    for (int source : m_soundWatch->newlyQuiet(nanoseconds))
        reportSoundQuiet(static_cast<RecordingSoundSource>(source));
    return number;
}

void FfmpegScreenRecorder::awaitSound()
{
    std::unique_lock lock(m_mutex);
    // While paused no sound is let in, so none is waited for.
    if (!m_mix || !m_soundWatch || !m_timeline || m_timeline->isPaused())
        return;
    // stop() has joined the grab thread by now, so this end no longer moves. The mix and the watch
    // also outlive the wait, as finishSound() runs later on the same thread.
    const std::int64_t end = pictureEnd();
    m_soundArrived.wait_for(lock,
        std::chrono::nanoseconds(audioWaitFrames * 1'000'000'000LL / PulseAudioCapture::sampleRate), [&] {
            for (int source : { PulseAudioCapture::systemAudio, PulseAudioCapture::microphone }) {
                if (m_soundWatch->isAwaited(source) && m_mix->reached(source) < end)
                    return false;
            }
            return true;
        });
}

std::optional<QString> FfmpegScreenRecorder::writeSound(const RecordingAudioMix::Chunk& chunk)
{
    // Runs on the encode thread, and on the stopping thread only once that one is joined, so the
    // writer is never used by two threads at once.
    std::optional<QString> error = m_writer->writeAudio(chunk.samples.data(), chunk.frames());
    if (!error)
        reportProgress();
    return error;
}

std::optional<QString> FfmpegScreenRecorder::finishSound()
{
    std::optional<RecordingAudioMix::Chunk> rest;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_mix)
            return std::nullopt;
        // The track lasts exactly as long as the picture: silence up to the last frame's end,
        // and nothing beyond it.
        rest = m_mix->flush(pictureEnd());
        m_mix.reset();
        m_soundWatch.reset();
    }
    // Chunks left here came after the encode thread had returned, and they precede `rest` in the
    // track. No lock is needed, as capture has stopped and both threads are joined.
    for (const RecordingAudioMix::Chunk& chunk : m_sound) {
        if (auto error = writeSound(chunk))
            return error;
    }
    m_sound.clear();
    return rest ? writeSound(*rest) : std::nullopt;
}

void FfmpegScreenRecorder::setPaused(bool paused)
{
    const std::lock_guard lock(m_mutex);
    if (!m_timeline)
        return;
    if (paused)
        m_timeline->pause();
    else
        m_timeline->resume();
}

void FfmpegScreenRecorder::grabLoop()
{
    while (!m_stopRequested) {
        QString error;
        AVFrame* frame = m_grabber->read(error);
        // Stamped straight after the grab, so that neither waiting for the lock nor scaling shifts
        // the frame's slot.
        const std::int64_t at = monotonicNanoseconds();
        if (!frame) {
            fail(error);
            break;
        }
        std::optional<std::int64_t> number;
        bool dropping = false;
        {
            const std::lock_guard lock(m_mutex);
            // No number means the picture is not recorded: it is freed below without being scaled,
            // and the loop goes on. Only this thread adds to the queue, so room found here is
            // still there when queueFrame() runs.
            number = frameNumber(at);
            // A frame the encoder has no room for leaves its slot empty.
            if (number && m_queue.size() >= queueLimit) {
                dropping = m_loss->captured(*number, false);
                number.reset();
            }
        }
        if (dropping)
            reportFramesDropping();
        AVFrame* converted = number ? spareFrame() : nullptr;
        // Converted here, so the grabbed picture goes back to the grabber at once.
        const bool scaled = converted && m_scaler->scale(frame, converted);
        av_frame_free(&frame);
        // Covers both a failed allocation, where `converted` is null, and a failed conversion,
        // where the frame must be freed here because no queue owns it yet.
        if (number && !scaled) {
            av_frame_free(&converted);
            fail(QStringLiteral("out of memory"));
            break;
        }
        if (number)
            queueFrame(converted, *number);
    }
    const std::lock_guard lock(m_mutex);
    // Changed under the lock so that the encode thread cannot miss it between testing its
    // condition and going to sleep. It then drains the queue and returns.
    m_grabbing = false;
    m_wake.notify_one();
}

AVFrame* FfmpegScreenRecorder::spareFrame()
{
    {
        // A new frame is made only when no spare is left, which keeps the number in use to nine:
        // seven queued, one being encoded and this one.
        const std::lock_guard lock(m_mutex);
        if (!m_spare.empty()) {
            AVFrame* frame = m_spare.back();
            m_spare.pop_back();
            return frame;
        }
    }
    return av_frame_alloc();
}

void FfmpegScreenRecorder::queueFrame(AVFrame* converted, std::int64_t number)
{
    bool dropping = false;
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back({ converted, number });
        // Moved under the same lock as the push, so pictureEnd() counts only frames handed to the
        // encoder and a dropped last frame does not lengthen the sound.
        m_lastFrame = number;
        dropping = m_loss->captured(number, true);
        m_wake.notify_one();
    }
    if (dropping)
        reportFramesDropping();
}

void FfmpegScreenRecorder::encodeLoop()
{
    for (;;) {
        // A null frame marks a round that has only sound to write.
        QueuedFrame next {};
        std::deque<RecordingAudioMix::Chunk> sound;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || !m_sound.empty() || !m_grabbing; });
            // Takes all waiting chunks in one swap, so the slow writing below happens without the
            // lock and holds up neither the grab nor the sound callback.
            sound.swap(m_sound);
            // The wait ended with both queues empty, so grabbing is over and there is nothing left
            // to write.
            if (m_queue.empty() && sound.empty())
                return;
            if (!m_queue.empty()) {
                next = m_queue.front();
                m_queue.pop_front();
            }
        }
        for (const RecordingAudioMix::Chunk& chunk : sound) {
            if (auto error = writeSound(chunk)) {
                av_frame_free(&next.frame);
                fail(*error);
                clearQueue();
                return;
            }
        }
        if (!next.frame)
            continue;
        if (m_beforeEncoding)
            m_beforeEncoding();
        const std::optional<QString> error = m_writer->write(next.frame, next.number);
        {
            const std::lock_guard lock(m_mutex);
            // Given back even when writing failed, so that clearQueue() frees it with the other
            // spares.
            m_spare.push_back(next.frame);
        }
        if (error) {
            fail(*error);
            clearQueue();
            return;
        }
        reportProgress();
    }
}

void FfmpegScreenRecorder::fail(const QString& error)
{
    {
        const std::lock_guard lock(m_mutex);
        // The first error is kept, since later ones are often its consequences.
        if (m_error)
            return;
        m_error = error;
    }
    // A stop the user asked for is no failure.
    if (!m_stopRequested.exchange(true))
        reportFailure();
}

void FfmpegScreenRecorder::clearQueue()
{
    const std::lock_guard lock(m_mutex);
    for (QueuedFrame& queued : m_queue)
        av_frame_free(&queued.frame);
    m_queue.clear();
    for (AVFrame*& spare : m_spare)
        av_frame_free(&spare);
    m_spare.clear();
}

ScreenRecorderOutcome FfmpegScreenRecorder::stop()
{
    m_stopRequested = true;
    if (m_grabThread.joinable())
        m_grabThread.join();
    // The picture is complete; the sound still on its way to cover it is let in before the
    // sound server is left.
    awaitSound();
    // Called without m_mutex, because a callback may hold PulseAudio's loop lock while waiting for
    // it. Afterwards no more samples arrive.
    if (m_audio)
        m_audio->stop();
    if (m_encodeThread.joinable())
        m_encodeThread.join();
    // Frees the spares, and also frames the grab thread queued after a failing encode thread had
    // cleared the queue.
    clearQueue();
    ScreenRecorderOutcome outcome;
    if (m_writer) {
        std::optional<QString> finishError = finishSound();
        // The writer is finished even if the last sound could not be written. An error from the
        // recording itself comes first, then the sound's, then this one.
        const std::optional<QString> closed = m_writer->finish();
        if (!finishError)
            finishError = closed;
        outcome.framesWritten = m_writer->framesWritten();
        if (!m_error)
            m_error = finishError;
    }
    {
        const std::lock_guard lock(m_mutex);
        outcome.framesDropped = m_loss ? m_loss->lost() : 0;
    }
    outcome.error = m_error;
    m_audio.reset();
    m_grabber.reset();
    m_scaler.reset();
    m_writer.reset();
    // setPaused() tests m_timeline under this lock, so a late call finds either a whole timeline
    // or none.
    const std::lock_guard lock(m_mutex);
    m_timeline.reset();
    m_loss.reset();
    return outcome;
}

} // namespace quorvel
