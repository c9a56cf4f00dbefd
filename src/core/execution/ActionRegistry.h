#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/ActionResult.h"
#include "core/actions/AppGroupRetriggerBehavior.h"
#include "core/actions/AppGroupSession.h"
#include "core/actions/RunningAppControlling.h"
#include "core/capture/RecentScreenCaptureRecording.h"
#include "core/execution/BarcodeRecognizing.h"
#include "core/execution/ClipboardAccessing.h"
#include "core/execution/ClipboardTextTransform.h"
#include "core/execution/ScreenCapturePostProcessing.h"
#include "core/execution/ScreenCapturing.h"
#include "core/execution/ShellScriptRunning.h"
#include "core/execution/TextRecognizing.h"
#include "core/execution/TextTranslating.h"
#include "core/execution/URLOpening.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quorvel {

class ActionJob;
class ActionOutcome;
class SerialQueue;

// Runs one binding: opens applications, folders, URLs and groups, starts scripts, and carries out
// the built-in actions through the services. A value: copies share the services, the capture
// store and the group session. Main thread: a long-running built-in becomes a job that hands its
// heavy part to a worker itself.
struct ActionRegistry {
    // Every service not given is the unavailable one; a group re-trigger toggles hiding and an
    // application re-trigger hides, as the settings do by default.
    ActionRegistry(std::shared_ptr<URLOpening> opener, std::shared_ptr<ClipboardAccessing> clipboard);

    std::shared_ptr<URLOpening> opener;
    std::shared_ptr<ClipboardAccessing> clipboard;
    std::shared_ptr<TextRecognizing> recognizer;
    std::shared_ptr<TextTranslating> translator;
    std::shared_ptr<BarcodeRecognizing> barcodeRecognizer;
    std::shared_ptr<ScreenCapturing> screenCapturer;
    std::shared_ptr<ScreenCapturePostProcessing> screenCapturePostProcessor;
    std::shared_ptr<RecentScreenCaptureRecording> recentScreenCaptureStore; // absent: nothing is remembered
    std::shared_ptr<RunningAppControlling> runningApps;
    std::shared_ptr<AppGroupSession> appGroupSession;
    std::function<AppGroupRetriggerBehavior()> appGroupRetrigger;
    std::function<bool()> appRetriggerHides;
    std::shared_ptr<ShellScriptRunning> shellRunner;
    // Where the heavy part of a long-running built-in runs: one at a time, in the order they came.
    std::shared_ptr<SerialQueue> backgroundQueue;

    // The outcome of a binding run at once, or the job of a long-running built-in, not started.
    std::variant<ActionOutcome, std::unique_ptr<ActionJob>> run(const ActionBinding& binding) const;
    // Runs at once. Throws ActionRegistryError, or a service's own error unchanged.
    ActionResult execute(const ActionBinding& binding) const;

    static bool isLongRunningBuiltInAction(const ActionBinding& binding);
    // The clipboard text transform a built-in id names, or nothing.
    static std::optional<ClipboardTextTransform> textTransform(const QString& builtInID);

private:
    ActionResult openApp(const ActionBinding& binding) const;
    ActionResult openFolder(const ActionBinding& binding) const;
    ActionResult openURL(const ActionBinding& binding) const;
    ActionResult runShellScript(const ActionBinding& binding) const;
    ActionResult runAppGroup(const ActionBinding& binding) const;
    ActionResult openGroupMembers(const ActionBinding& binding, const QStringList& members) const;
};

} // namespace quorvel
