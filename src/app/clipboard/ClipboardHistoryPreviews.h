#pragma once

#include "core/clipboard/AutoPasteSequenceScheduler.h"
#include "core/clipboard/ClipboardEntry.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class ClipboardHistoryListModel;
class ClipboardHistoryListView;
class ClipboardMonitor;
class ClipboardPreviewPopup;

// The previews of the history window: after the pointer rests 0.22 s on a row, on Space, or from
// the row menu; a preview follows the selection while it is open. Texts of at most 80
// characters on one line and files have none. Requests that another one overtook are dropped
// by the previewed row and a load id. Main thread.
class ClipboardHistoryPreviews : public QObject {
    Q_OBJECT

public:
    static constexpr double hoverDelaySeconds = 0.22;
    static constexpr qint64 imagePreviewPixels = 480;

    ClipboardHistoryPreviews(ClipboardHistoryListModel& model, ClipboardHistoryListView& list,
        ClipboardMonitor& monitor, AutoPasteSequenceScheduler scheduler, QObject* parent = nullptr);
    ~ClipboardHistoryPreviews() override;

    static bool isPreviewable(const ClipboardEntry& entry);

    void hoveredRowChanged(int row);
    void togglePreview(int row);
    void presentPreviewImmediately(int row, bool keyboardDriven);
    // After the selection moved to `target` (-1: none).
    void followSelection(int target);
    void closePreview();

    int previewRow() const { return m_previewRow; }
    std::optional<int> keyboardPreviewRow() const { return m_keyboardPreviewRow; }
    bool isActive() const;
    ClipboardPreviewPopup* popup() const { return m_popup.get(); }

    // When set, presenting a preview calls it instead of opening the popup.
    std::function<void(int row)> presentationHandlerForTesting;

private:
    void presentPreview(int row);
    void presentImagePreview(int row);
    void hidePopup();
    QRect globalRowRect(int row) const;

    ClipboardHistoryListModel& m_model;
    ClipboardHistoryListView& m_list;
    ClipboardMonitor& m_monitor;
    AutoPasteSequenceScheduler m_scheduler;
    std::unique_ptr<ClipboardPreviewPopup> m_popup;
    int m_previewRow = -1;
    std::optional<int> m_keyboardPreviewRow;
    std::optional<QUuid> m_previewLoadID;
    quint64 m_hoverGeneration = 0;
    bool m_hoverPending = false;
};

} // namespace quorvel
