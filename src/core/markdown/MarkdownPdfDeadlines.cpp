/*
 * Remembers when each unfinished part began and works out from that the earliest moment a limit
 * runs out. A part counts from partStarted until partPrinted takes it out.
 */
#include "core/markdown/MarkdownPdfDeadlines.h"

#include "core/l10n/L10n.h"

#include <algorithm>

namespace quorvel {

MarkdownPdfDeadlines::MarkdownPdfDeadlines(Limits limits, Clock::time_point started)
    : m_limits(limits)
    , m_started(started)
{
}

void MarkdownPdfDeadlines::partStarted(qsizetype part, Clock::time_point now)
{
    // Starting a part again replaces its time, and so restarts its limit.
    m_printing[part] = now;
}

void MarkdownPdfDeadlines::partPrinted(qsizetype part)
{
    m_printing.erase(part);
}

MarkdownPdfDeadlines::Expired MarkdownPdfDeadlines::expired(Clock::time_point now) const
{
    const Clock::time_point deadline = nextDeadline();
    if (now < deadline)
        return Expired::none;
    // On a tie the total is named: with the default limits, a part started at 780 s runs out at
    // 900 s, just as the whole does.
    return deadline == m_started + m_limits.total ? Expired::total : Expired::part;
}

MarkdownPdfDeadlines::Clock::time_point MarkdownPdfDeadlines::nextDeadline() const
{
    Clock::time_point deadline = m_started + m_limits.total;
    for (const auto& [part, started] : m_printing)
        deadline = std::min(deadline, started + m_limits.part);
    return deadline;
}

QString MarkdownPdfDeadlines::failure(Expired expired) const
{
    using std::chrono::ceil;
    // Rounded up, so that a limit of 1500 ms is shown as 2 seconds and a short one never as 0.
    if (expired == Expired::part)
        return L10n::tr(
            L10nKey::mdPdfExportPartTimedOut, int(ceil<std::chrono::seconds>(m_limits.part).count()));
    return L10n::tr(L10nKey::mdPdfExportTimedOut, int(ceil<std::chrono::minutes>(m_limits.total).count()));
}

} // namespace quorvel
