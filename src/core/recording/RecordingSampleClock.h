#pragma once

#include <cstdint>
#include <optional>

namespace quorvel {

// When each sample of a sound stream was recorded, on the monotonic clock. The samples are
// contiguous, so each one follows the last by its count from an anchor; the stream's timing
// (the sound server's word on when its next sample was recorded) only places that anchor. The
// timing is stale for a while after a stream opens (a fresh monitor's runs up to a second
// ahead of its count) and wanders by a tenth of a second or so while a backlog is read, so a
// count up to half a second ahead of it or a second behind it is kept. A count far ahead of
// it (a source that hands over seconds it recorded before) is placed anew, and so is a count far
// behind it: samples the server dropped while their reader was starved, or an anchor taken from
// a late first answer, would otherwise stamp every later sample in the past for good. The first
// anchor counts as settled only once an answer that came after it has been heard, so that when
// that answer places the count anew, the samples read before it are placed back from there
// instead of leaving a hole.
// One thread.
class RecordingSampleClock {
public:
    static constexpr std::int64_t aheadToleranceNanoseconds = 500'000'000;
    static constexpr std::int64_t behindToleranceNanoseconds = 1'000'000'000;

    explicit RecordingSampleClock(int sampleRate);

    // A new stream: nothing is placed until its timing is known.
    void reset();
    bool isAnchored() const { return m_anchor.has_value(); }
    // The timing says the next sample was recorded at `recordedNanoseconds`; `freshAnswer`: the
    // server answered since the last observation, rather than the timing being carried forward.
    void observe(std::int64_t recordedNanoseconds, bool freshAnswer);
    bool isSettled() const { return m_settled; }
    // When the next sample was recorded; meaningful once anchored.
    std::int64_t next() const;
    void advance(std::int64_t frames);

private:
    const std::int64_t m_sampleRate;
    std::optional<std::int64_t> m_anchor;
    std::int64_t m_frames = 0;
    bool m_settled = false;
};

} // namespace quorvel
