#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <map>

namespace quorvel {

// When a PDF export has stopped making progress: a part that is not printed within `part` of its
// start ends the export, however long the whole has run, so a slow but moving export on a busy
// machine goes on; `total` bounds the whole against a runaway. The times are the caller's, read
// from its clock, so the rule is the same whatever drives it. Pure.
class MarkdownPdfDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::chrono::milliseconds part { 120'000 };
        std::chrono::milliseconds total { 900'000 };
    };
    enum class Expired { none, part, total };

    MarkdownPdfDeadlines(Limits limits, Clock::time_point started);

    void partStarted(qsizetype part, Clock::time_point now);
    void partPrinted(qsizetype part);

    // The limit that ran out first by `now`, if any.
    Expired expired(Clock::time_point now) const;
    // The next moment a limit can run out.
    Clock::time_point nextDeadline() const;
    // The user's reason, naming the limit.
    QString failure(Expired expired) const;

private:
    Limits m_limits;
    Clock::time_point m_started;
    // The parts being printed, by their start.
    std::map<qsizetype, Clock::time_point> m_printing;
};

} // namespace quorvel
