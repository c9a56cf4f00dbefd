#pragma once

#include "app/clipboard/ClipboardHistoryListKeys.h"
#include "app/clipboard/ClipboardHistoryPaster.h"
#include "core/clipboard/ClipboardEntry.h"
#include "core/windows/FocusReturnTarget.h"

#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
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
class ClipboardOrderedSelection;
class EmptyStateView;
struct AutoPasteSequenceScheduler;

// The clipboard history window: a search field over the list of entries (pinned first, newest
// first), a hint line, Clear and Close. It pins, removes and clears entries, previews them, and
// copies one entry, or an ordered series picked with Ctrl held, back to the clipboard, then
// hands over to the auto-paste coordinator to paste into the window it was opened over. Its keys
// work from the search field and the list alike. Main thread.
class ClipboardHistoryWindow : public QWidget, private ClipboardHistoryListKeys {
    Q_OBJECT

public:
    ClipboardHistoryWindow(ClipboardMonitor& monitor, AutoPasteCoordinator& coordinator,
        const AutoPasteSequenceScheduler& scheduler, QWidget* parent = nullptr);
    ~ClipboardHistoryWindow() override;

    // Shows the window for a new pick over `source` (the window that was active).
    void showForPick(const std::optional<FocusReturnTarget>& source);
    void refresh();
    void retranslate();

    // Whether the application's pin-to-screen service listens to `pinEntryRequested`; the menu
    // item stays disabled without one.
    bool pinsToScreen() const;

    // Hooks that stand in for the platform effect they name (the paster holds those of the copies).
    ClipboardHistoryPaster& paster() const { return *m_paster; }
    std::function<void()> orderedSelectionInvalidationHandlerForTesting;
    // The Ctrl chord, with its own hooks for the Ctrl state and the window's readiness.
    ClipboardOrderedSelection& orderedSelection() const { return *m_chord; }

    ClipboardHistoryListModel& model() const { return *m_model; }
    ClipboardHistoryListView& listView() const { return *m_list; }
    ClipboardHistoryPreviews& previews() const { return *m_previews; }
    QLineEdit& searchField() const { return *m_search; }
    QString chordHintText() const;
    bool isEmptyStateShown() const;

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
    bool cancelOrderedSelection() override;

signals:
    // Closed by Close or Escape, not by a pick.
    void dismissed();
    void pinEntryRequested(const ClipboardEntry& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void connectListHooks();
    bool deleteSelection() override;
    bool togglePreview() override;
    bool pasteSelection() override;
    bool commandClickRow(int row) override;
    bool handlePanelKey(QKeyEvent* event);
    bool handleSearchKey(QKeyEvent* event);
    QList<int> selectedRows() const;
    int targetRow() const;
    void selectionChanged();
    void reportOrderedSelectionInvalidation();
    void updateChordHint();
    ClipboardHistoryPaster::Showing showing();
    void showContextMenu(const QPoint& position);

    ClipboardMonitor& m_monitor;
    ClipboardHistoryListModel* m_model;
    QLineEdit* m_search;
    ClipboardHistoryListView* m_list;
    QLabel* m_hint;
    bool m_hintWarns = false;
    QGridLayout* m_listArea = nullptr;
    EmptyStateView* m_emptyState = nullptr;
    QPushButton* m_clear;
    QPushButton* m_close;
    ClipboardHistoryPreviews* m_previews;
    std::unique_ptr<ClipboardHistoryPaster> m_paster;

    std::optional<FocusReturnTarget> m_source;
    QUuid m_presentationID = QUuid::createUuid();
    ClipboardOrderedSelection* m_chord;
};

} // namespace quorvel
