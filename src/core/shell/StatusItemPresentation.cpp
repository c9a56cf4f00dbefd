/*
 * Turns one Input into the icon's mark, text, tooltip and tint. A running or paused recording
 * returns early, so failure, working and badge states do not reach the look, while the tint is set
 * before that and holds in every case. The idle and finalizing phases both fall through to the
 * rest.
 */
#include "core/shell/StatusItemPresentation.h"

#include "core/l10n/L10n.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

QString StatusItemPresentation::recordingTimeText(double elapsedSeconds)
{
    // 75.9 becomes 75 and reads "1:15". Minutes do not roll over into hours: 3600 reads "60:00".
    const qint64 seconds = elapsedSeconds > 0 ? static_cast<qint64>(std::floor(elapsedSeconds)) : 0;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

StatusItemPresentation StatusItemPresentation::decide(const Input& input)
{
    StatusItemPresentation look;
    look.attentionTint = input.needsAttention;
    const double elapsed = input.recordingElapsedSeconds.value_or(0);
    if (input.recording == RecordingPhase::recording || input.recording == RecordingPhase::paused) {
        const bool paused = input.recording == RecordingPhase::paused;
        look.mark = paused ? Mark::paused : Mark::recording;
        look.text = recordingTimeText(elapsed);
        const qint64 seconds = elapsed > 0 ? static_cast<qint64>(std::floor(elapsed)) : 0;
        look.tooltip = paused ? L10n::tr(L10nKey::menuRecordingPausedTooltip)
                              : L10n::tr(L10nKey::menuRecordingElapsedFormat, seconds / 60, seconds % 60);
        return look;
    }
    // A failure message stays the tooltip beside the working mark, the badge or the plain wedge.
    look.tooltip = input.failureMessage.value_or(QString());
    if (input.working) {
        look.mark = Mark::working;
        look.text = QStringLiteral("…");
    } else if (input.expiryBadgeCount >= 1) {
        look.mark = Mark::badge;
        // The icon caps the count but the tooltip does not: 120 draws " 99" and the tooltip gets
        // 120.
        look.text = QStringLiteral(" ") + QString::number(std::min(input.expiryBadgeCount, 99));
        if (!input.failureMessage)
            look.tooltip = L10n::tr(L10nKey::expiryBadgeTooltipFormat, input.expiryBadgeCount);
    }
    return look;
}

} // namespace quorvel
