/*
 * Converts a movie into a GIF with evenly spaced frames. The exporter checks the arguments and
 * plans the frame count and size before it creates the output, so a refused request leaves no file
 * behind. A sampler then pulls decoded frames in order, scales each into one shared set of planes,
 * and adds those planes to the GIF once for each sample time they cover. If sampling or closing
 * fails, the partial file is deleted.
 */
#include "platform/media/FfmpegGifExporter.h"

#include "core/recording/GifFramePlan.h"
#include "platform/media/ExclusiveOutputFile.h"
#include "platform/media/GifFileWriter.h"
#include "platform/media/MovieFrameReader.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace quorvel {

namespace {

struct ScalerDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// `av_frame_free` wants the pointer's address, so it clears this local copy.
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// Writes every sampled frame of an open movie into an open GIF; the first error stops it.
class GifFrameSampler {
public:
    GifFrameSampler(MovieFrameReader& movie, GifFileWriter& gif, GifFramePlan::Size size, int fps,
        RecordingWorkProgress* progress)
        : m_movie(movie)
        , m_gif(gif)
        , m_progress(progress)
        , m_size(size)
        , m_fps(fps)
        , m_delay(GifFramePlan::delayCentiseconds(fps))
    {
    }

    // `m_planes` holds the latest scaled frame, which is written only when the next one shows how
    // long it stayed visible. `written` is both the count so far and the index of the next sample
    // time.
    std::optional<QString> write(int frameCount)
    {
        m_planes.reset(av_frame_alloc());
        m_planes->format = AV_PIX_FMT_GBRP;
        m_planes->width = m_size.width;
        m_planes->height = m_size.height;
        // Tightly packed planes, as the quantizer reads them.
        if (av_frame_get_buffer(m_planes.get(), 1) < 0)
            return FfmpegGifExporter::scalingFailedText();
        int written = 0;
        double seconds = 0;
        QString error;
        bool holding = false;
        // Each sample time takes the last frame that shows at or before it.
        while (written < frameCount) {
            AVFrame* frame = m_movie.next(seconds, error);
            if (!error.isEmpty())
                return error;
            if (!frame)
                break;
            // Half a millisecond absorbs the rounding of the movie's time base.
            constexpr double tolerance = 0.0005;
            // At 10 fps with movie frames at 0, 0.25 and 0.3 s, the arrival of 0.25 writes the
            // first frame for samples 0, 0.1 and 0.2. The arrival of 0.3 writes nothing, since 0.3
            // is not above 0.3005, so the frame at 0.3 replaces the one at 0.25 and serves sample
            // 3. A first frame that starts late also covers the samples before it.
            while (holding && written < frameCount && seconds > written / double(m_fps) + tolerance) {
                if (auto failure = addHeld())
                    return failure;
                ++written;
            }
            // Overwrites the held planes, so it must follow the loop that writes them out.
            if (auto failure = scale(frame))
                return failure;
            holding = true;
        }
        // The movie ended without giving a single frame, so there is nothing to repeat.
        if (!holding)
            return FfmpegGifExporter::invalidFrameSizeText();
        // The last frame fills the samples left when the movie runs out: with 10 planned and 7
        // written, it is added three more times.
        for (; written < frameCount; ++written) {
            if (auto failure = addHeld())
                return failure;
        }
        return std::nullopt;
    }

private:
    std::optional<QString> scale(const AVFrame* frame)
    {
        if (frame->width < 1 || frame->height < 1)
            return FfmpegGifExporter::invalidFrameSizeText();
        // The call returns the same context while the sizes and format stay the same, and
        // otherwise frees it and makes another. `release` gives up ownership first, so the old
        // context is not freed twice.
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame->width, frame->height,
            static_cast<AVPixelFormat>(frame->format), m_size.width, m_size.height, AV_PIX_FMT_GBRP, SWS_AREA,
            nullptr, nullptr, nullptr));
        if (!m_scaler
            || sws_scale(m_scaler.get(), frame->data, frame->linesize, 0, frame->height, m_planes->data,
                   m_planes->linesize)
                <= 0)
            return FfmpegGifExporter::scalingFailedText();
        return std::nullopt;
    }

    std::optional<QString> addHeld()
    {
        // GBRP keeps green, blue and red in planes 0, 1 and 2.
        std::optional<QString> error
            = m_gif.addFrame(m_planes->data[2], m_planes->data[0], m_planes->data[1], m_delay);
        // Progress counts GIF frames added, not movie frames decoded.
        if (!error && m_progress)
            m_progress->advanced();
        return error;
    }

    MovieFrameReader& m_movie;
    GifFileWriter& m_gif;
    RecordingWorkProgress* const m_progress;
    const GifFramePlan::Size m_size;
    const int m_fps;
    const int m_delay;
    std::unique_ptr<SwsContext, ScalerDeleter> m_scaler;
    std::unique_ptr<AVFrame, FrameDeleter> m_planes;
};

} // namespace

QString FfmpegGifExporter::invalidFpsText()
{
    return QStringLiteral("GIF export requires a positive frame rate.");
}

QString FfmpegGifExporter::invalidMaxWidthText()
{
    return QStringLiteral("GIF export requires a positive maximum width.");
}

QString FfmpegGifExporter::unreadableDurationText()
{
    return QStringLiteral("Could not read the recording duration.");
}

QString FfmpegGifExporter::invalidFrameSizeText()
{
    return QStringLiteral("Could not read a valid video frame size.");
}

QString FfmpegGifExporter::scalingFailedText()
{
    return QStringLiteral("Could not scale a GIF frame.");
}

GifExportResult FfmpegGifExporter::exportGif(
    const QString& moviePath, const QString& gifPath, int maxWidth, int fps)
{
    if (fps < 1)
        return { {}, invalidFpsText() };
    if (maxWidth <= 0)
        return { {}, invalidMaxWidthText() };
    MovieFrameReader movie;
    if (auto error = movie.open(moviePath))
        return { {}, error };
    const std::optional<int> frameCount = GifFramePlan::frameCount(movie.durationSeconds(), fps);
    if (!frameCount)
        return { {}, unreadableDurationText() };
    const std::optional<GifFramePlan::Size> size
        = GifFramePlan::scaledSize({ movie.width(), movie.height() }, maxWidth);
    if (!size)
        return { {}, invalidFrameSizeText() };

    // A taken name gets a number, so the file created can differ from `gifPath`. From here on only
    // `file.path` is used, and it is what the caller gets back.
    const QFileInfo target(gifPath);
    const ExclusiveOutputFile file = ExclusiveOutputFile::create(target.absolutePath(), target.fileName());
    if (file.error)
        return { {}, QStringLiteral("Could not create the GIF destination.") };
    RecordingWorkProgress* const progress = this->progress().get();
    if (progress)
        progress->fileStarted(file.path);
    // The inner scope ends the writer's life before the file may be removed. `close` runs even
    // after a failure, but its error is reported only when nothing failed earlier.
    std::optional<QString> error;
    {
        GifFileWriter gif;
        error = gif.open(file.descriptor, size->width, size->height);
        if (!error)
            error = GifFrameSampler(movie, gif, *size, fps, progress).write(*frameCount);
        const std::optional<QString> closed = gif.close();
        if (!error && closed)
            error = QStringLiteral("Could not finalize the GIF file.");
    }
    if (error)
        QFile::remove(file.path);
    // Sent after a failure as well, so each `fileStarted` has its matching call.
    if (progress)
        progress->fileCompleted();
    if (error)
        return { {}, error };
    return { file.path, std::nullopt };
}

} // namespace quorvel
