#pragma once

#include "core/quota/QuotaSignal.h"

#include <QList>
#include <QString>

namespace quorvel {

// One quota ring of the panel's data footer: the percentage left, the text under the ring, and
// whether it is the reading's main window (full accent colour, primary text).
struct QuotaRing {
    int value = 0;
    QString caption;
    bool emphasized = false;

    friend bool operator==(const QuotaRing&, const QuotaRing&) = default;
};

// The footer's rings and their caption from the coding-agent quota signals, in the current
// language.
namespace QuotaRingPresentation {

// A ring per signal with a reading (Claude's short window, Codex's week), plus a second,
// quieter ring for Claude's week when it is known.
QList<QuotaRing> rings(const QList<QuotaSignal>& signalList);
// The tool of the first signal with a reading, marked when that reading is cached; "" when
// no signal has one.
QString caption(const QList<QuotaSignal>& signalList);

} // namespace QuotaRingPresentation

} // namespace quorvel
