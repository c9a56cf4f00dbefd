#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// How the tray icon looks, decided from every state that competes for it: recording or paused
// beats working, working beats the expiry badge, the badge beats the plain wedge; the
// attention tint combines with any of them. A tray icon has no title, so the short text is
// drawn into the icon and the long one is the tooltip.
struct StatusItemPresentation {
    enum class RecordingPhase { idle, recording, paused, finalizing };
    enum class Mark { wedge, recording, paused, working, badge };

    struct Input {
        RecordingPhase recording = RecordingPhase::idle;
        std::optional<double> recordingElapsedSeconds;
        bool working = false;
        int expiryBadgeCount = 0;
        std::optional<QString> failureMessage;
        bool needsAttention = false;
    };

    Mark mark = Mark::wedge;
    // "0:07" while recording or paused, "…" while working, " 12" (at most 99) for the badge.
    QString text;
    QString tooltip;
    bool attentionTint = false;

    static StatusItemPresentation decide(const Input& input);
    // "%d:%02d" of the whole seconds; negative reads as 0.
    static QString recordingTimeText(double elapsedSeconds);

    friend bool operator==(const StatusItemPresentation&, const StatusItemPresentation&) = default;
};

} // namespace quorvel
