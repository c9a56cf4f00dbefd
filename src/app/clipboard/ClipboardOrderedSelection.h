#pragma once

#include "core/clipboard/ClipboardEntry.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <optional>

class QWidget;

namespace quorvel {

class ClipboardHistoryListModel;
class ClipboardHistoryListView;
class ControlKeyWatch;

// The ordered selection of the history window: while Ctrl is held, Ctrl-click or Ctrl+digit
// picks entries (and un-picks a picked one); the table selection shows which are picked and
// the badges their order; Ctrl coming up pastes them in that order. The release is seen by an
// application-wide key watch and by a 25 ms poll of the keyboard state, and a release during a
// Ctrl-click counts when the click ends. Main thread.
class ClipboardOrderedSelection : public QObject {
    Q_OBJECT

public:
    static constexpr int commandReleasePollMilliseconds = 25;

    ClipboardOrderedSelection(
        ClipboardHistoryListModel& model, ClipboardHistoryListView& list, QWidget& window);
    ~ClipboardOrderedSelection() override;

    bool isActive() const { return m_active; }
    // Entry ids in pick order.
    const QStringList& ids() const { return m_ids; }
    bool hasPicksOrChord() const { return m_active || !m_ids.isEmpty(); }
    // The picks still among the rows, in pick order; shorter than ids() when some vanished.
    ClipboardEntryList entries() const;
    // The hint line for the current state.
    QString hintText() const;

    // False for a row outside the list.
    bool toggle(int row);
    // Ends any chord and forgets the picks; `clearSelection` deselects every row too.
    void reset(bool clearSelection);
    // Whether the window is visible and active (or what the test hook says).
    bool isWindowReady() const;
    // Ctrl came up: pastes the picks when all are still listed and the window is ready.
    void finishIfNeeded(bool allowInactiveWindow);
    void beginClickTracking();
    void endClickTracking(std::optional<bool> commandPressed, bool allowInactiveWindow);
    void installReleaseWatch();
    void removeReleaseWatch();
    // The user changed the table's selection while a chord is active.
    void userSelectionChanged(const QSet<QString>& selectedIDs);
    // After the rows changed: true when every pick is still among them; otherwise the chord is
    // reset (the caller reports it once the list shows the new rows).
    bool survives(const ClipboardEntryList& rows);

    std::optional<bool> commandPressedStateForTesting;
    std::optional<bool> windowReadyForOrderedPasteForTesting;

signals:
    void pasteRequested(const ClipboardEntryList& entries);
    // Picks vanished before they could be pasted.
    void invalidated();
    void hintChanged();

private:
    bool commandKeyDown() const;
    void startReleasePollIfNeeded();
    void controlKeyChanged(bool down);
    void showPicks(const QSet<QString>& changedIDs);

    ClipboardHistoryListModel& m_model;
    ClipboardHistoryListView& m_list;
    QWidget& m_window;
    ControlKeyWatch* m_controlWatch;
    QTimer m_releasePoll;
    QStringList m_ids;
    bool m_active = false;
    bool m_commandWasPressed = false;
    bool m_trackingClick = false;
    bool m_releaseDeferredDuringClick = false;
};

} // namespace quorvel
