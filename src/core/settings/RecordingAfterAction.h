#pragma once

#include "core/settings/StoredChoice.h"

#include <array>

namespace quorvel {

// What happens once a recording is saved: show it in the file manager, open it, or only notify.
enum class RecordingAfterAction { revealInFinder, openFile, notifyOnly };

template <> struct EnumCases<RecordingAfterAction> {
    static constexpr std::array<EnumCase<RecordingAfterAction>, 3> cases { {
        { RecordingAfterAction::revealInFinder, "revealInFinder" },
        { RecordingAfterAction::openFile, "openFile" },
        { RecordingAfterAction::notifyOnly, "notifyOnly" },
    } };
};

template <> struct ChoiceFallback<RecordingAfterAction> {
    static constexpr RecordingAfterAction value = RecordingAfterAction::revealInFinder;
};

} // namespace quorvel
