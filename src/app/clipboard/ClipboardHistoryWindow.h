#pragma once

#include "clipboard/AutoPasteTarget.h"
#include "clipboard/ClipboardEntry.h"

#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace quorvel {

class AutoPasteCoordinator;
class ClipboardHistoryListModel;
class ClipboardHistoryListView;
class ClipboardHistoryPreviews;
class ClipboardMonitor;
class ControlKeyWatch;
class EmptyStateView;
struct AutoPasteSequenceScheduler;

// The clipboard history window: a search field over the list of entries (pinned first, newest
// first), a hint line, Clear and Close. It pins, removes and clears entries, previews them, and
// copies one entry, or an ordered series picked with Ctrl held, back to the clipboard, then
// hands over to the auto-paste coordinator to paste into the window it was opened over.
//
// The ordered selection: Ctrl-click or Ctrl+digit picks entries while Ctrl is held (badges show
// the order); releasing Ctrl pastes them in that order. The release is seen by an application
// event filter and by a 25 ms poll of the keyboard state. Main thread.
class ClipboardHistoryWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int commandReleasePollMilliseconds = 25;

    ClipboardHistoryWindow(ClipboardMonitor& monitor, AutoPasteCoordinator& coordinator,
        const AutoPasteSequenceScheduler& scheduler, QWidget* parent = nullptr);
    ~ClipboardHistoryWindow() override;

    // Shows the window for a new pick over `source` (the window that was active).
    void showForPick(const std::optional<AutoPasteTarget>& source);
    void refresh();
    void retranslate();

    // The application's pin-to-screen service; the menu item stays disabled without one.
    std::function<void(const ClipboardEntry&)> onPinEntry;

    // Hooks that stand in for the platform effect they name.
    std::function<void(const ClipboardEntry&)> entryActivationHandlerForTesting;
    std::function<void(const ClipboardEntryList&)> entriesActivationHandlerForTesting;
    std::function<void()> orderedSelectionInvalidationHandlerForTesting;
    std::optional<bool> commandPressedStateForTesting;
    std::optional<bool> windowReadyForOrderedPasteForTesting;

    ClipboardHistoryListModel& model() const { return *m_model; }
    ClipboardHistoryListView& listView() const { return *m_list; }
    ClipboardHistoryPreviews& previews() const { return *m_previews; }
    QLineEdit& searchField() const { return *m_search; }
    QString chordHintText() const;
    bool isEmptyStateShown() const;
    const QStringList& orderedSelectionIDs() const { return m_orderedIDs; }
    bool isChordActive() const { return m_chordActive; }

    // The row menu for a right-click on `clickedRow` (-1: below the rows), items validated.
    QMenu* makeContextMenu(int clickedRow);
    QList<int> contextMenuRemovalRows(int clickedRow) const;
    bool canPinToScreen(int row) const;
    void removeRows(QList<int> rows);
    void clearHistory();

    // The keyboard and mouse paths, callable as the keys and clicks reach them.
    bool toggleOrderedSelection(int row);
    void rowClicked(int row, Qt::KeyboardModifiers modifiers);
    bool pasteSelectedRows();
    void copyBackSelectedOrFirst();
    void moveSelection(int delta);
    bool togglePinForSelectedRow();
    bool pinSelectedRowToScreen();
    bool handlePreviewToggle(std::optional<bool> searchFieldFocused = std::nullopt);
    bool cancelOrderedSelection();
    void finishChordIfNeeded(bool allowInactiveWindow);
    void beginCommandClickTracking();
    void endCommandClickTracking(std::optional<bool> commandPressed, bool allowInactiveWindow);
    void resetChordState(bool clearSelection);
    bool isWindowReadyForOrderedPaste() const;

signals:
    // Closed by Close or Escape, not by a pick.
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void connectListHooks();
    bool handlePanelKey(QKeyEvent* event);
    bool handleSearchKey(QKeyEvent* event);
    void selectRowsOfIDs(const QSet<QString>& ids);
    QList<int> selectedRows() const;
    int targetRow() const;
    void selectionChanged();
    void synchronizeTableSelectionToOrderedSelection();
    void reloadOrderedSelectionBadges(const QSet<QString>& ids);
    ClipboardEntryList orderedSelectedEntries() const;
    void reportOrderedSelectionInvalidation();
    void updateChordHint();
    void startCommandReleasePollIfNeeded();
    bool commandKeyDown() const;
    void installFlagsChangedMonitor();
    void removeFlagsChangedMonitor();
    void copyBackAndReturnFocus(const ClipboardEntry& entry);
    void copyBackMultiple(const ClipboardEntryList& entries);
    void returnFocusAfterCopy(const std::optional<AutoPasteTarget>& target);
    std::function<bool()> commitTest();
    std::function<void()> beforeFocusReturn();
    void showCopyFailure(const QString& text);
    void showContextMenu(const QPoint& position);
    void controlKeyChanged(bool down);

    ClipboardMonitor& m_monitor;
    AutoPasteCoordinator& m_coordinator;
    ClipboardHistoryListModel* m_model;
    QLineEdit* m_search;
    ClipboardHistoryListView* m_list;
    QLabel* m_hint;
    QGridLayout* m_listArea = nullptr;
    EmptyStateView* m_emptyState = nullptr;
    QPushButton* m_clear;
    QPushButton* m_close;
    ClipboardHistoryPreviews* m_previews;

    std::optional<AutoPasteTarget> m_source;
    QUuid m_presentationID = QUuid::createUuid();
    QTimer m_commandReleasePoll;
    ControlKeyWatch* m_controlWatch;
    bool m_commandWasPressed = false;
    bool m_chordActive = false;
    bool m_trackingCommandClick = false;
    bool m_commandReleaseDeferredDuringClick = false;
    QStringList m_orderedIDs;
    bool m_synchronizingSelection = false;
};

} // namespace quorvel
