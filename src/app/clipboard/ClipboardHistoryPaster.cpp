/*
 * Chooses between one clipboard write and a sequence of them, and asks for the paste only once a
 * write has succeeded. Single and combined writes go to the monitor with finishCopy as their
 * answer; other mixes go to the coordinator, which gets a function for writing one entry at a
 * time. Answers may come late, so each callback first checks that the paster or the monitor it
 * relies on still exists.
 */
#include "app/clipboard/ClipboardHistoryPaster.h"

#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/clipboard/AutoPasteCoordinator.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/l10n/L10n.h"

#include <QApplication>
#include <QPointer>

namespace quorvel {
namespace {
constexpr double copyFailureReceiptSeconds = 3.0;
} // namespace

ClipboardHistoryPaster::ClipboardHistoryPaster(ClipboardMonitor& monitor, AutoPasteCoordinator& coordinator)
    : m_monitor(monitor)
    , m_coordinator(coordinator)
{
}

std::function<void(ClipboardCopyBackResult)> ClipboardHistoryPaster::finishCopy(const Showing& showing)
{
    // An image copy may answer after the window (and this paster) went away: then nothing happens.
    return [alive = std::weak_ptr<bool>(m_alive), coordinator = &m_coordinator, showing](
               ClipboardCopyBackResult result) {
        if (alive.expired())
            return;
        if (result == ClipboardCopyBackResult::success) {
            coordinator->handleClickAfterCopy(showing.target, showing.beforeFocusReturn);
            return;
        }
        // From here on the copy has not succeeded: the coordinator is not called, and the user
        // gets a beep and a receipt for 3 seconds.
        QApplication::beep();
        const L10nKey text = result == ClipboardCopyBackResult::failed ? L10nKey::clipboardCopyFailed
                                                                       : L10nKey::clipboardCopySuperseded;
        FloatingFeedbackPresenter::shared().showReceipt(
            ActionReceipt { L10n::tr(text) }, copyFailureReceiptSeconds);
    };
}

void ClipboardHistoryPaster::paste(const ClipboardEntry& entry, const Showing& showing)
{
    if (entryActivationHandlerForTesting) {
        entryActivationHandlerForTesting(entry);
        return;
    }
    m_monitor.copyBack(entry, showing.isCurrent, finishCopy(showing));
}

void ClipboardHistoryPaster::paste(const ClipboardEntryList& entries, const Showing& showing)
{
    if (entries.isEmpty())
        return;
    if (entries.size() == 1) {
        paste(entries.first(), showing);
        return;
    }
    if (entriesActivationHandlerForTesting) {
        entriesActivationHandlerForTesting(entries);
        return;
    }
    // A single entry of another kind makes this false, so two files and an image do not count as a
    // file batch.
    const bool allFiles = std::all_of(entries.cbegin(), entries.cend(),
        [](const ClipboardEntry& entry) { return entry.kind == ClipboardItemKind::fileURL; });
    // One write and one paste keystroke when the clipboard can hold them all at once.
    if (ClipboardMonitor::combinedTextForBatch(entries) || allFiles) {
        m_monitor.copyBack(entries, showing.isCurrent, finishCopy(showing));
        return;
    }
    // The writer may be called after this paster is gone, so it captures a guarded pointer to the
    // monitor and not this.
    QPointer<ClipboardMonitor> monitor(&m_monitor);
    m_coordinator.pasteSequence(entries, showing.target, showing.beforeFocusReturn,
        [monitor](const ClipboardEntry& entry, ClipboardCopyBack::ShouldCommit shouldCommit,
            ClipboardCopyBack::Completion completion) {
            if (!monitor) {
                // completion is called here too, so the caller gets an answer even without a
                // monitor.
                completion(ClipboardCopyBackResult::failed);
                return;
            }
            monitor->copyBack(entry, std::move(shouldCommit), std::move(completion));
        });
}

} // namespace quorvel
