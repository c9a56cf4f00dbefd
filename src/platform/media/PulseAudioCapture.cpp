#include "platform/media/PulseAudioCapture.h"

#include "platform/media/MonotonicClock.h"

#include <pulse/pulseaudio.h>

#include <utility>

namespace quorvel {

namespace {

constexpr std::size_t frameBytes = sizeof(float) * PulseAudioCapture::channelCount;
// About 21 ms a buffer: what an AAC frame holds.
constexpr std::uint32_t fragmentFrames = 1024;

} // namespace

PulseAudioCapture::~PulseAudioCapture()
{
    stop();
}

QString PulseAudioCapture::errorText() const
{
    return QString::fromUtf8(pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_CONNECTIONREFUSED));
}

std::optional<QString> PulseAudioCapture::start(bool systemAudio, bool microphone, Callbacks callbacks)
{
    stop();
    m_callbacks = std::move(callbacks);
    m_microphoneLost = false;
    m_microphoneMissing = false;
    for (Stream& entry : m_streams) {
        entry.owner = this;
        entry.stream = nullptr;
    }
    m_streams[PulseAudioCapture::systemAudio].source = PulseAudioCapture::systemAudio;
    m_streams[PulseAudioCapture::systemAudio].wanted = systemAudio;
    m_streams[PulseAudioCapture::microphone].source = PulseAudioCapture::microphone;
    m_streams[PulseAudioCapture::microphone].wanted = microphone;
    m_loop = pa_threaded_mainloop_new();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Ombril");
    pa_context_set_state_callback(
        m_context,
        [](pa_context*, void* self) {
            pa_threaded_mainloop_signal(static_cast<PulseAudioCapture*>(self)->m_loop, 0);
        },
        this);
    // Never start a server of our own: without one the recording goes on silent.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        const QString error = errorText();
        stop();
        return error;
    }
    pa_threaded_mainloop_lock(m_loop);
    pa_threaded_mainloop_start(m_loop);
    std::optional<QString> error;
    if (!waitForContext()) {
        error = errorText();
    } else {
        pa_context_set_subscribe_callback(
            m_context,
            [](pa_context*, pa_subscription_event_type_t event, std::uint32_t, void* self) {
                // The default sink or source changed: follow it.
                if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER)
                    static_cast<PulseAudioCapture*>(self)->rebuild();
            },
            this);
        if (pa_operation* subscribing
            = pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
            pa_operation_unref(subscribing);
        for (Stream& entry : m_streams) {
            if (!error && entry.wanted)
                error = open(entry);
        }
        for (Stream& entry : m_streams) {
            while (!error && entry.stream && pa_stream_get_state(entry.stream) == PA_STREAM_CREATING)
                pa_threaded_mainloop_wait(m_loop);
            if (error || !entry.stream || pa_stream_get_state(entry.stream) == PA_STREAM_READY)
                continue;
            // Without a microphone the desktop's sound is still worth recording.
            if (entry.source == PulseAudioCapture::microphone
                && m_streams[PulseAudioCapture::systemAudio].wanted) {
                close(entry);
                entry.wanted = false;
                m_microphoneMissing = true;
            } else {
                error = errorText();
            }
        }
    }
    m_running = !error;
    pa_threaded_mainloop_unlock(m_loop);
    if (error)
        stop();
    return error;
}

bool PulseAudioCapture::waitForContext()
{
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        pa_threaded_mainloop_wait(m_loop);
    }
}

std::optional<QString> PulseAudioCapture::open(Stream& entry)
{
    const pa_sample_spec spec { PA_SAMPLE_FLOAT32LE, sampleRate, channelCount };
    const bool system = entry.source == PulseAudioCapture::systemAudio;
    entry.stream = pa_stream_new(m_context, system ? "System audio" : "Microphone", &spec, nullptr);
    if (!entry.stream)
        return errorText();
    entry.clock.reset();
    entry.answered = false;
    entry.held.clear();
    pa_stream_set_state_callback(
        entry.stream,
        [](pa_stream* stream, void* data) {
            auto& stored = *static_cast<Stream*>(data);
            pa_threaded_mainloop_signal(stored.owner->m_loop, 0);
            if (pa_stream_get_state(stream) == PA_STREAM_FAILED)
                stored.owner->streamFailed(stored);
        },
        &entry);
    pa_stream_set_read_callback(
        entry.stream,
        [](pa_stream*, std::size_t, void* data) {
            auto& stored = *static_cast<Stream*>(data);
            stored.owner->read(stored);
        },
        &entry);
    // Samples that came before the stream's timing are read once it is known.
    pa_stream_set_latency_update_callback(
        entry.stream,
        [](pa_stream*, void* data) {
            auto& stored = *static_cast<Stream*>(data);
            stored.answered = true;
            stored.owner->read(stored);
        },
        &entry);
    pa_buffer_attr buffering {};
    buffering.maxlength = static_cast<std::uint32_t>(-1);
    buffering.fragsize = fragmentFrames * frameBytes;
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_record(
            entry.stream, system ? "@DEFAULT_MONITOR@" : "@DEFAULT_SOURCE@", &buffering, flags)
        < 0) {
        const QString error = errorText();
        close(entry);
        return error;
    }
    return std::nullopt;
}

void PulseAudioCapture::close(Stream& entry)
{
    if (!entry.stream)
        return;
    pa_stream_set_state_callback(entry.stream, nullptr, nullptr);
    pa_stream_set_read_callback(entry.stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(entry.stream, nullptr, nullptr);
    pa_stream_disconnect(entry.stream);
    pa_stream_unref(entry.stream);
    entry.stream = nullptr;
}

void PulseAudioCapture::streamFailed(Stream& entry)
{
    // Only a running recording loses a device; a failed start answers for itself.
    if (!m_running)
        return;
    close(entry);
    entry.wanted = false;
    if (entry.source == PulseAudioCapture::microphone && !m_microphoneLost) {
        m_microphoneLost = true;
        if (m_callbacks.microphoneLost)
            m_callbacks.microphoneLost();
    }
}

void PulseAudioCapture::read(Stream& entry)
{
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (entry.stream && pa_stream_readable_size(entry.stream) > 0) {
        // The first sample waiting here was recorded one stream latency ago (ahead of now for a
        // monitor, whose sink plays what it hears later). Until the server has told the stream's
        // timing the samples stay where they are; its answer reads them. The server drops what
        // a starved reader left too long without telling a record stream, so only the timing
        // shows the break.
        pa_usec_t latency = 0;
        int negative = 0;
        const bool timed = pa_stream_get_latency(entry.stream, &latency, &negative) >= 0;
        if (!entry.clock.isAnchored() && !timed)
            return;
        if (timed) {
            const bool anchoring = !entry.clock.isAnchored();
            entry.clock.observe(
                monotonicNanoseconds() - (negative ? -1 : 1) * static_cast<std::int64_t>(latency) * 1000,
                std::exchange(entry.answered, false));
            // The first answer is often late; the one that settles it is asked for at once rather
            // than at the next timing update, which come further and further apart.
            if (anchoring) {
                if (pa_operation* asking = pa_stream_update_timing_info(entry.stream, nullptr, nullptr))
                    pa_operation_unref(asking);
            }
        }
        if (pa_stream_peek(entry.stream, &data, &bytes) < 0 || bytes == 0)
            return;
        const auto frames = static_cast<std::int64_t>(bytes / frameBytes);
        const auto* samples = static_cast<const float*>(data);
        if (!entry.clock.isSettled()) {
            // A hole (no data) still takes its time.
            const std::size_t count = static_cast<std::size_t>(frames) * channelCount;
            if (samples)
                entry.held.insert(entry.held.end(), samples, samples + count);
            else
                entry.held.resize(entry.held.size() + count, 0.0f);
        } else if (m_callbacks.samples) {
            // The held samples lie just before the next one, wherever the settling answer put it.
            if (!entry.held.empty()) {
                const auto heldFrames = static_cast<std::int64_t>(entry.held.size()) / channelCount;
                m_callbacks.samples(entry.source,
                    entry.clock.next() - heldFrames * 1'000'000'000LL / sampleRate, entry.held.data(),
                    heldFrames);
                entry.held = {};
            }
            if (samples)
                m_callbacks.samples(entry.source, entry.clock.next(), samples, frames);
        }
        entry.clock.advance(frames);
        pa_stream_drop(entry.stream);
    }
}

void PulseAudioCapture::rebuild()
{
    for (Stream& entry : m_streams) {
        if (!entry.wanted)
            continue;
        close(entry);
        if (open(entry) && entry.source == PulseAudioCapture::microphone)
            streamFailed(entry);
    }
}

void PulseAudioCapture::stop()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    m_running = false;
    m_callbacks = {};
    for (Stream& entry : m_streams)
        close(entry);
    if (m_context)
        pa_context_disconnect(m_context);
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    if (m_context)
        pa_context_unref(m_context);
    pa_threaded_mainloop_free(m_loop);
    m_context = nullptr;
    m_loop = nullptr;
}

} // namespace quorvel
