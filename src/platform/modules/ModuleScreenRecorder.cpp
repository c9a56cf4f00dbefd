/*
 * Delegates recording to one recorder that the engine module makes and later starts reuse. The
 * recorder's events pass through this object's own report methods, so its owner never deals with
 * the inner recorder. Pausing before a recorder exists does nothing.
 */
#include "platform/modules/ModuleScreenRecorder.h"

#include "core/l10n/L10n.h"
#include "platform/modules/EngineModule.h"
#include "platform/modules/EngineModuleEntryPoints.h"

namespace quorvel {

ModuleScreenRecorder::ModuleScreenRecorder(std::shared_ptr<EngineModule> module)
    : m_module(std::move(module))
{
}

ModuleScreenRecorder::~ModuleScreenRecorder() = default;

ScreenRecorderStart ModuleScreenRecorder::start(const ScreenRecorderRequest& request)
{
    // A failed make leaves m_recorder null, so the next start asks the module again.
    if (!m_recorder) {
        m_recorder = m_module->make<ScreenRecorder>(EngineModuleEntryPoints::makeScreenRecorder);
        if (!m_recorder)
            return { L10n::tr(L10nKey::recordingEngineUnavailable), {} };
        // The handlers set on this recorder are the ones its owner knows.
        m_recorder->setFailureHandler([this] { reportFailure(); });
        m_recorder->setMicrophoneLostHandler([this] { reportMicrophoneLost(); });
        m_recorder->setSoundQuietHandler([this](RecordingSoundSource source) { reportSoundQuiet(source); });
        m_recorder->setFramesDroppingHandler([this] { reportFramesDropping(); });
        m_recorder->setProgress(progress());
    }
    return m_recorder->start(request);
}

void ModuleScreenRecorder::setPaused(bool paused)
{
    if (m_recorder)
        m_recorder->setPaused(paused);
}

ScreenRecorderOutcome ModuleScreenRecorder::stop()
{
    // Before any recorder was made there is nothing to stop, and the outcome is a default one.
    return m_recorder ? m_recorder->stop() : ScreenRecorderOutcome {};
}

} // namespace quorvel
