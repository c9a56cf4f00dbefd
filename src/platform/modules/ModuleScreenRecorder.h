#pragma once

#include "core/recording/ScreenRecorder.h"

#include <memory>

namespace quorvel {

class EngineModule;

// The media module's screen recorder, made by the first start. Without the module every start
// is refused with the reason. Main thread, as every recorder.
class ModuleScreenRecorder final : public ScreenRecorder {
public:
    explicit ModuleScreenRecorder(std::shared_ptr<EngineModule> module);
    ~ModuleScreenRecorder() override;

    ScreenRecorderStart start(const ScreenRecorderRequest& request) override;
    void setPaused(bool paused) override;
    ScreenRecorderOutcome stop() override;

private:
    const std::shared_ptr<EngineModule> m_module;
    std::unique_ptr<ScreenRecorder> m_recorder;
};

} // namespace quorvel
