#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel {

// Mixes the system audio and the microphone in software on the movie's own sample clock and
// hands the AAC encoder one continuous track. A source's samples land at their output position,
// whenever and in whatever blocks they arrive; a stretch no source covered becomes silence, and
// samples for a stretch already handed on, or that their own source already covered, are
// dropped, so pauses, late devices and clock jitter never shift what follows. Nothing is handed
// on ahead of the present, so the track never outruns the picture. Interleaved stereo floats.
// One thread.
class RecordingAudioMix {
public:
    static constexpr int channels = 2;

    struct Chunk {
        std::int64_t startFrame = 0;
        std::vector<float> samples; // interleaved
        std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
    };

    // `sources` feed it; a source may lag `waitFrames` behind the present before its stretch is
    // handed on without it.
    RecordingAudioMix(int sources, std::int64_t waitFrames);

    // `frames` frames starting at output frame `startFrame` (negative: before the movie began).
    void add(int source, std::int64_t startFrame, const float* interleaved, std::int64_t frames);
    // A source that went away is no longer waited for.
    void setActive(int source, bool active);
    // The stretch up to `present` (the output frame of now) that every active source has
    // delivered, or that lies `waitFrames` or more in the past; nothing when no new stretch is ready.
    std::optional<Chunk> take(std::int64_t present);
    // Everything up to `end`, the end of the picture, silence where nothing was delivered; what
    // lies beyond is dropped.
    std::optional<Chunk> flush(std::int64_t end);
    // How far a source has delivered, in output frames.
    std::int64_t reached(int source) const;
    // How much of the track was handed on beyond what an active source delivered: sound it lost
    // for good, whether it sent nothing or sent it too late.
    std::int64_t missing(int source) const;
    // The first frame not handed on yet.
    std::int64_t handedOn() const { return m_handedOn; }

private:
    std::optional<Chunk> handOn(std::int64_t until);

    const std::int64_t m_waitFrames;
    std::int64_t m_handedOn = 0;
    // Frames from m_handedOn on, summed over the sources.
    std::vector<float> m_pending;
    std::vector<std::int64_t> m_reached;
    std::vector<bool> m_active;
};

} // namespace quorvel
