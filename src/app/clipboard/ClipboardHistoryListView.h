#pragma once

#include <QListView>

namespace quorvel {

class ClipboardHistoryListKeys;

// The history list's mouse and keys. A Ctrl-click picks on release, and only over the row it
// started on (not Qt's toggle); a plain click inside a multi-row selection only focuses the
// list and a double click there pastes it; hovering reports the row under the pointer. Keys and
// clicks the window may decline go to `keys`, which outlives the list.
class ClipboardHistoryListView : public QListView {
    Q_OBJECT

public:
    explicit ClipboardHistoryListView(ClipboardHistoryListKeys& keys, QWidget* parent = nullptr);

    int rowAt(const QPoint& position) const;
    // Selects exactly the rows of these entries, without scrolling. Selection changes made here
    // are the window's own, not the user's.
    void selectEntries(const QSet<QString>& entryIDs);
    bool isSelectingEntries() const { return m_selectingEntries; }

signals:
    void commandClickTrackingChanged(bool active);
    void rowHovered(int row); // -1 when the pointer left the rows
    // A plain click that came up over the row it went down on.
    void rowClicked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool clickIsInsideMultipleSelection(int row) const;

    ClipboardHistoryListKeys& m_keys;
    int m_commandClickRow = -1; // the row a Ctrl-click started on while it is tracked
    int m_plainPressRow = -1;
    bool m_selectingEntries = false;
};

} // namespace quorvel
