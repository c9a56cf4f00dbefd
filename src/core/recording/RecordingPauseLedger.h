#pragma once

#include <QDateTime>

#include <optional>

namespace quorvel {

// Paused time of one recording, so the shown time stands still while paused and goes on from
// where it stood after a resume.
class RecordingPauseLedger {
public:
    void pause(const QDateTime& at);
    void resume(const QDateTime& at);
    bool isPaused() const { return m_pausedAt.has_value(); }
    // Seconds recorded between `startedAt` and `now`, paused time left out, never negative.
    double recordedSeconds(const QDateTime& startedAt, const QDateTime& now) const;

private:
    qint64 m_accumulatedMs = 0;
    std::optional<QDateTime> m_pausedAt;
};

} // namespace quorvel
