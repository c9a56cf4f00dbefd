/*
 * Opens, moves and closes one reusable popup beside a row of the history list. Hovers wait on the
 * scheduler, while key presses and selection changes present at once; both ways meet in
 * presentPreview, which shows text directly and asks the monitor for images. m_previewRow must be
 * set before that call, or the preview is closed instead. Late callbacks are recognised rather
 * than cancelled: m_hoverGeneration outdates waiting hovers, m_previewLoadID outdates image loads,
 * and closePreview invalidates both.
 */
#include "app/clipboard/ClipboardHistoryPreviews.h"

#include "app/clipboard/ClipboardHistoryListModel.h"
#include "app/clipboard/ClipboardHistoryListView.h"
#include "app/clipboard/ClipboardPreviewPopup.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/clipboard/ClipboardTextPreviewPolicy.h"

#include <QCursor>

namespace quorvel {

ClipboardHistoryPreviews::ClipboardHistoryPreviews(ClipboardHistoryListModel& model,
    ClipboardHistoryListView& list, ClipboardMonitor& monitor, AutoPasteSequenceScheduler scheduler,
    QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_list(list)
    , m_monitor(monitor)
    , m_scheduler(std::move(scheduler))
{
}

// Defined here because the header only forward-declares ClipboardPreviewPopup, and unique_ptr
// needs the full type to delete it.
ClipboardHistoryPreviews::~ClipboardHistoryPreviews() = default;

bool ClipboardHistoryPreviews::isPreviewable(const ClipboardEntry& entry)
{
    switch (entry.kind) {
    case ClipboardItemKind::image:
        return true;
    case ClipboardItemKind::fileURL:
        return false;
    case ClipboardItemKind::text:
        break;
    }
    return ClipboardTextPreviewPolicy::shouldPreview(entry.content.toString());
}

bool ClipboardHistoryPreviews::isActive() const
{
    // An image still loading counts as active although its popup may not show yet, so a selection
    // change can redirect it.
    return m_keyboardPreviewRow || m_previewLoadID || (m_popup && m_popup->isVisible());
}

void ClipboardHistoryPreviews::hoveredRowChanged(int row)
{
    // Moves within the same row must not restart the delay.
    if (row == m_previewRow)
        return;
    // Where no room is left beside the list, the preview lies over it and may open under the
    // pointer: the pointer then leaves the list for the preview without having moved off it.
    const QPoint pointer = QCursor::pos();
    if (!m_model.hasRow(row) && m_popup && m_popup->isVisible() && m_popup->geometry().contains(pointer)
        && QRect(m_list.viewport()->mapToGlobal(QPoint()), m_list.viewport()->size()).contains(pointer))
        return;
    // Resting on row 2 and then moving to row 3 raises the generation, so the callback for row 2
    // finds another number and does nothing.
    ++m_hoverGeneration;
    m_hoverPending = false;
    if (!m_model.hasRow(row) || !isPreviewable(m_model.entry(row))) {
        closePreview();
        return;
    }
    m_previewRow = row;
    m_hoverPending = true;
    QPointer<ClipboardHistoryPreviews> self(this);
    const quint64 generation = m_hoverGeneration;
    m_scheduler.schedule(hoverDelaySeconds, [self, generation, row] {
        if (!self || self->m_hoverGeneration != generation || !self->m_hoverPending)
            return;
        self->m_hoverPending = false;
        self->presentPreview(row);
    });
}

void ClipboardHistoryPreviews::togglePreview(int row)
{
    if (m_model.hasRow(row) && isPreviewable(m_model.entry(row))) {
        // Space on a preview opened by hovering does not close it but takes it over as
        // keyboard-driven; the next Space closes it.
        if (m_keyboardPreviewRow == row)
            closePreview();
        else
            presentPreviewImmediately(row, true);
        return;
    }
    if (m_keyboardPreviewRow)
        closePreview();
}

void ClipboardHistoryPreviews::presentPreviewImmediately(int row, bool keyboardDriven)
{
    // Closing first drops a waiting hover and a running load. It also clears both row fields, so
    // they are set afterwards.
    closePreview();
    if (!m_model.hasRow(row) || !isPreviewable(m_model.entry(row)))
        return;
    m_previewRow = row;
    m_keyboardPreviewRow = keyboardDriven ? std::optional<int>(row) : std::nullopt;
    presentPreview(row);
}

void ClipboardHistoryPreviews::followSelection(int target)
{
    if (!isActive())
        return;
    // has_value() is read before the call closes the old preview, so a keyboard-driven preview
    // stays one.
    if (m_model.hasRow(target) && isPreviewable(m_model.entry(target)))
        presentPreviewImmediately(target, m_keyboardPreviewRow.has_value());
    else
        closePreview();
}

void ClipboardHistoryPreviews::presentPreview(int row)
{
    // The list can shrink or the preview can move on during the hover delay, so the row is checked
    // again.
    if (!m_model.hasRow(row) || row != m_previewRow) {
        closePreview();
        return;
    }
    if (presentationHandlerForTesting) {
        presentationHandlerForTesting(row);
        return;
    }
    const ClipboardEntry& entry = m_model.entry(row);
    if (entry.kind == ClipboardItemKind::image) {
        presentImagePreview(row);
        return;
    }
    const QString text = entry.content.toString();
    if (entry.kind == ClipboardItemKind::fileURL || !ClipboardTextPreviewPolicy::shouldPreview(text)) {
        closePreview();
        return;
    }
    if (!m_popup)
        m_popup = std::make_unique<ClipboardPreviewPopup>();
    m_popup->showText(
        ClipboardTextPreviewPolicy::bounded(text, ClipboardTextPreviewPolicy::previewCharacterLimit),
        globalRowRect(row));
}

void ClipboardHistoryPreviews::presentImagePreview(int row)
{
    const QUuid loadID = QUuid::createUuid();
    m_previewLoadID = loadID;
    const QString entryID = m_model.entry(row).id;
    QPointer<ClipboardHistoryPreviews> self(this);
    m_monitor.loadPreviewImage(
        m_model.entry(row), imagePreviewPixels, [self, loadID, row, entryID](std::optional<QImage> image) {
            if (!self || !self->m_list.window()->isVisible() || self->m_previewLoadID != loadID)
                return;
            // Rows may have shifted during the load; the entry id catches another entry that now
            // stands at the same row number.
            if (self->m_previewRow != row || !self->m_model.hasRow(row)
                || self->m_model.entry(row).id != entryID)
                return;
            // A failed load also hides a popup that may still show the previous row.
            if (!image || image->isNull()) {
                self->closePreview();
                return;
            }
            if (!self->m_popup)
                self->m_popup = std::make_unique<ClipboardPreviewPopup>();
            self->m_popup->showImage(*image, self->globalRowRect(row));
        });
}

void ClipboardHistoryPreviews::closePreview()
{
    m_previewRow = -1;
    m_keyboardPreviewRow.reset();
    m_previewLoadID.reset();
    ++m_hoverGeneration;
    m_hoverPending = false;
    hidePopup();
}

void ClipboardHistoryPreviews::hidePopup()
{
    if (m_popup)
        m_popup->hide();
}

QRect ClipboardHistoryPreviews::globalRowRect(int row) const
{
    // visualRect answers in viewport coordinates, while the popup is placed by screen coordinates.
    const QRect local = m_list.visualRect(m_model.index(row));
    return QRect(m_list.viewport()->mapToGlobal(local.topLeft()), local.size());
}

} // namespace quorvel
