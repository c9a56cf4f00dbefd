#include "platform/media/FfmpegScreenRecorder.h"

#include "platform/media/FfmpegMovieWriter.h"
#include "platform/media/ScreenFrameScaler.h"
#include "platform/media/X11ScreenGrabber.h"

#include <ctime>

extern "C" {
#include <libavutil/frame.h>
}

namespace quorvel {

namespace {

std::int64_t monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

} // namespace

FfmpegScreenRecorder::FfmpegScreenRecorder() = default;

FfmpegScreenRecorder::~FfmpegScreenRecorder()
{
    if (m_grabThread.joinable() || m_encodeThread.joinable())
        stop();
}

ScreenRecorderStart FfmpegScreenRecorder::start(const ScreenRecorderRequest& request)
{
    if (m_grabThread.joinable())
        return { QStringLiteral("busy"), {} };
    const X11ScreenGrabber::Area area { request.sourceX, request.sourceY, request.sourceWidth,
        request.sourceHeight };
    auto grabber = std::make_unique<X11ScreenGrabber>();
    if (auto error = grabber->open(area, request.framesPerSecond, request.showsCursor))
        return { error, {} };
    auto writer = std::make_unique<FfmpegMovieWriter>();
    if (auto error = writer->open(request))
        return { error, {} };

    m_scaler = std::make_unique<ScreenFrameScaler>(
        area, grabber->visible(), request.outputWidth, request.outputHeight);
    m_grabber = std::move(grabber);
    m_writer = std::move(writer);
    m_timeline = std::make_unique<RecordingFrameTimeline>(request.framesPerSecond);
    m_dropped = 0;
    m_error.reset();
    m_stopRequested = false;
    m_grabbing = true;
    m_encodeThread = std::thread([this] { encodeLoop(); });
    m_grabThread = std::thread([this] { grabLoop(); });
    return { std::nullopt, m_writer->path() };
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
        const std::int64_t at = monotonicNanoseconds();
        if (!frame) {
            fail(error);
            break;
        }
        const std::lock_guard lock(m_mutex);
        const auto number = m_timeline->frameNumber(at);
        if (!number) {
            av_frame_free(&frame);
        } else if (m_queue.size() >= queueLimit) {
            av_frame_free(&frame);
            ++m_dropped;
        } else {
            m_queue.push_back({ frame, *number });
            m_wake.notify_one();
        }
    }
    const std::lock_guard lock(m_mutex);
    m_grabbing = false;
    m_wake.notify_one();
}

void FfmpegScreenRecorder::encodeLoop()
{
    for (;;) {
        QueuedFrame next {};
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || !m_grabbing; });
            if (m_queue.empty())
                return;
            next = m_queue.front();
            m_queue.pop_front();
        }
        AVFrame* scaled = m_scaler->scale(next.frame);
        av_frame_free(&next.frame);
        std::optional<QString> error
            = scaled ? m_writer->write(scaled, next.number) : QStringLiteral("out of memory");
        av_frame_free(&scaled);
        if (error) {
            fail(*error);
            clearQueue();
            return;
        }
    }
}

void FfmpegScreenRecorder::fail(const QString& error)
{
    {
        const std::lock_guard lock(m_mutex);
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
}

ScreenRecorderOutcome FfmpegScreenRecorder::stop()
{
    m_stopRequested = true;
    if (m_grabThread.joinable())
        m_grabThread.join();
    if (m_encodeThread.joinable())
        m_encodeThread.join();
    clearQueue();
    ScreenRecorderOutcome outcome;
    if (m_writer) {
        const std::optional<QString> finishError = m_writer->finish();
        outcome.framesWritten = m_writer->framesWritten();
        if (!m_error)
            m_error = finishError;
    }
    outcome.framesDropped = m_dropped;
    outcome.error = m_error;
    m_grabber.reset();
    m_scaler.reset();
    m_writer.reset();
    m_timeline.reset();
    return outcome;
}

} // namespace quorvel
