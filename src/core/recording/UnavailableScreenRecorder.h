#pragma once

#include "core/l10n/L10n.h"
#include "core/recording/ScreenRecorder.h"

namespace quorvel {

// Where the screen cannot be grabbed: every start is refused and nothing is written.
class UnavailableScreenRecorder final : public ScreenRecorder {
public:
    ScreenRecorderStart start(const ScreenRecorderRequest&) override
    {
        return { L10n::tr(L10nKey::recordingDisplayUnavailable), {} };
    }
    void setPaused(bool) override { }
    ScreenRecorderOutcome stop() override { return {}; }
};

} // namespace quorvel
