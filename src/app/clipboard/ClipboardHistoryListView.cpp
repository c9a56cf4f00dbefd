/*
 * Turns raw mouse and key events into picks, hovers, clicks and commands, and leaves to QListView
 * what it does not take itself. A press records its row in one of two fields, m_commandClickRow
 * for Ctrl-clicks or m_plainPressRow for plain ones, and the release compares that with the row
 * under the pointer. Commands go to m_keys, and a declined key goes on to QListView; hovers and
 * plain clicks leave as signals.
 */
#include "app/clipboard/ClipboardHistoryListView.h"

#include "app/clipboard/ClipboardHistoryListKeys.h"
#include "app/clipboard/ClipboardHistoryListModel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quorvel {
namespace {
// Masking with these drops flags such as the keypad's, so Enter on the number pad still counts as
// a key without modifiers.
constexpr Qt::KeyboardModifiers chordModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

ClipboardHistoryListView::ClipboardHistoryListView(ClipboardHistoryListKeys& keys, QWidget* parent)
    : QListView(parent)
    , m_keys(keys)
{
    // Without tracking, Qt sends move events only while a button is held, and a pointer passing
    // over the rows would not be reported as a hover.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows cut their texts to the width; nothing lies to the side to scroll to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int ClipboardHistoryListView::rowAt(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    return index.isValid() ? index.row() : -1;
}

bool ClipboardHistoryListView::clickIsInsideMultipleSelection(int row) const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList {};
    // Without a selection model the index list is empty, so the size test stops before the pointer
    // is used.
    return row >= 0 && selected.size() > 1 && selectionModel()->isRowSelected(row, {});
}

void ClipboardHistoryListView::selectEntries(const QSet<QString>& entryIDs)
{
    if (!model() || !selectionModel())
        return;
    // Selection signals fire inside select(), so listeners can read the flag while it is up and
    // tell this change from the user's.
    m_selectingEntries = true;
    QItemSelection selection;
    if (const auto* entries = qobject_cast<const ClipboardHistoryListModel*>(model());
        entries && !entryIDs.isEmpty()) {
        for (int row = 0; row < entries->rows().size(); ++row) {
            if (entryIDs.contains(entries->entry(row).id))
                selection.select(entries->index(row), entries->index(row));
        }
    }
    // An empty selection goes through too and clears what was selected.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_selectingEntries = false;
}

void ClipboardHistoryListView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & chordModifiers;
    const int key = event->key();
    if (key == Qt::Key_Escape && m_keys.cancelOrderedSelection())
        return;
    if (modifiers == Qt::NoModifier) {
        if (key == Qt::Key_Space && m_keys.togglePreview())
            return;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_keys.pasteSelection())
            return;
    }
    // Unlike Space and Return, these keys are offered with modifiers held as well.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && m_keys.deleteSelection())
        return;
    QListView::keyPressEvent(event);
}

void ClipboardHistoryListView::mousePressEvent(QMouseEvent* event)
{
    m_plainPressRow = -1;
    const int row = rowAt(event->position().toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers() & chordModifiers;
    if (event->button() == Qt::RightButton) {
        // The menu acts on the row under the pointer: the selection, and the order picked with
        // Ctrl, stay as they are.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    if (modifiers != Qt::NoModifier) {
        if (modifiers == Qt::ControlModifier && row >= 0) {
            m_commandClickRow = row;
            emit commandClickTrackingChanged(true);
            setFocus(Qt::MouseFocusReason);
            return;
        }
        QListView::mousePressEvent(event);
        return;
    }
    // QListView would shrink the selection to the pressed row. m_plainPressRow stays -1 here, so
    // the release does not report a click.
    if (clickIsInsideMultipleSelection(row)) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    m_plainPressRow = row;
    QListView::mousePressEvent(event);
}

void ClipboardHistoryListView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_commandClickRow >= 0)
        return; // a drag during a Ctrl-click picks nothing and selects nothing
    QListView::mouseMoveEvent(event);
    emit rowHovered(rowAt(event->position().toPoint()));
}

void ClipboardHistoryListView::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    if (m_commandClickRow >= 0) {
        const int startRow = m_commandClickRow;
        m_commandClickRow = -1;
        // A press on row 2 that comes up on row 3 picks nothing, but tracking is still ended
        // below.
        if (row == startRow)
            m_keys.commandClickRow(row);
        emit commandClickTrackingChanged(false);
        return;
    }
    QListView::mouseReleaseEvent(event);
    const int pressRow = m_plainPressRow;
    m_plainPressRow = -1;
    if (pressRow >= 0 && pressRow == row && event->button() == Qt::LeftButton)
        emit rowClicked(row);
}

void ClipboardHistoryListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    if ((event->modifiers() & chordModifiers) == Qt::NoModifier && clickIsInsideMultipleSelection(row)) {
        // The first press left the selection whole, so it is still there to paste. The event ends
        // here even if the window declines.
        m_keys.pasteSelection();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void ClipboardHistoryListView::leaveEvent(QEvent* event)
{
    QListView::leaveEvent(event);
    emit rowHovered(-1);
}

} // namespace quorvel
