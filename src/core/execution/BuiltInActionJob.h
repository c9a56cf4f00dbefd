#pragma once

#include "core/execution/ActionJob.h"
#include "core/execution/ActionRegistry.h"
#include "core/execution/ScreenCaptureSelection.h"
#include "core/execution/StagedClipboard.h"

#include <memory>
#include <optional>

namespace quorvel {

// A long built-in as a job: on the main thread it reads what it needs from the clipboard and,
// for a screenshot, runs the selection; the picture, recognition, translation and decoding run
// on a worker with those inputs by value; back on the main thread the clipboard is written and
// the job finishes.
class BuiltInActionJob final : public ActionJob {
public:
    BuiltInActionJob(ActionRegistry registry, QString builtInID);
    ~BuiltInActionJob() override;

private:
    void run() override;
    void stop() override;
    void work(std::optional<ScreenCaptureSelected> selected);
    void deliver(ActionOutcome outcome);

    ActionRegistry m_registry;
    const QString m_id;
    std::shared_ptr<StagedClipboard> m_clipboard;
    std::unique_ptr<ScreenCaptureSelection> m_selection;
};

} // namespace quorvel
