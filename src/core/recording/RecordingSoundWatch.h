#pragma once

#include <cstdint>
#include <vector>

namespace quorvel {

// Watches the sound sources of a recording on the monotonic clock: whether every active one has
// delivered yet, and which one has gone quiet, delivering nothing for a second longer than its
// longest block took (a source that hands over two seconds at a time is not quiet between its
// blocks), or missing from more than a second of the track although it delivers (its sound
// came too late to be used). Each quiet source is told once a recording. One thread.
class RecordingSoundWatch {
public:
    static constexpr std::int64_t allowedSilenceNanoseconds = 1'000'000'000;

    explicit RecordingSoundWatch(int sources);

    void setActive(int source, bool active);
    // Silence is counted from here on: the recording's first frame.
    void watchFrom(std::int64_t nanoseconds);
    // `source` delivered `blockNanoseconds` of sound at `nanoseconds`.
    void delivered(int source, std::int64_t nanoseconds, std::int64_t blockNanoseconds);
    // The track went on without `source` for `nanoseconds` up to now.
    void missing(int source, std::int64_t nanoseconds);
    // Every active source has delivered at least once.
    bool everyoneDelivered() const;
    // A source whose sound is still expected: active, delivering, and not quiet.
    bool isAwaited(int source) const;
    // The active sources that have been quiet too long at `nanoseconds` and were not told yet.
    std::vector<int> newlyQuiet(std::int64_t nanoseconds);

private:
    struct Source {
        bool active = true;
        bool delivered = false;
        bool told = false;
        std::int64_t lastDelivery = 0;
        std::int64_t longestBlock = 0;
        // The block being handed over, and its last piece.
        std::int64_t block = 0;
        std::int64_t lastPiece = 0;
        std::int64_t missing = 0;
    };

    std::vector<Source> m_sources;
    bool m_watching = false;
    std::int64_t m_from = 0;
};

} // namespace quorvel
