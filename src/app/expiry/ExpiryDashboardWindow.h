#pragma once

#include "app/expiry/ExpiryAddForm.h"
#include "core/expiry/TrackedExpiry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace quorvel {

class EmptyStateView;
class ExpiryCard;
class ExpiryCardColumn;
class ExpiryFormSheet;
class ExpiryStore;

// The expiry tracker's window and the only writer of expiries.json: every display and every
// change starts from a fresh load of the store, and each action finds its item by id. Cards go
// nearest expiry first under a yearly spend line; adding and editing happen in a window-modal
// sheet that stays open, with what was typed, until the save succeeded. Main thread.
class ExpiryDashboardWindow : public QWidget {
    Q_OBJECT

public:
    ExpiryDashboardWindow(
        ExpiryStore& store, ExpiryAddForm::ClipboardText clipboardText, QWidget* parent = nullptr);
    ~ExpiryDashboardWindow() override;

    // Centres a hidden window, reloads, shows it in front with the focus.
    void showDashboard();
    void reload();
    // Scrolls to the item's card and flashes its border; nothing for an id without a card.
    void highlight(const QString& itemID);

    void addTapped();
    void muteTapped(const QString& itemID);
    void editTapped(const QString& itemID);
    void deleteTapped(const QString& itemID);

    ExpiryFormSheet* activeSheet() const;
    // The cards built now: those shown and a screenful either side.
    ExpiryCard* card(const QString& itemID) const;
    QList<ExpiryCard*> cards() const;
    QScrollArea* cardArea() const { return m_scrollArea; }

signals:
    // After every reload, and after an added item was saved.
    void changed();
    void itemAdded(const TrackedExpiry& item);

private:
    using ListChange = std::function<std::optional<QList<TrackedExpiry>>(QList<TrackedExpiry> items)>;
    void showUnreadableState(const std::optional<QString>& notice);

    void presentFormSheet(const QString& title, const std::optional<TrackedExpiry>& entry,
        std::function<bool(const TrackedExpiry&)> onSave);
    void sheetSaveTapped();
    void closeSheet();
    // Loads, changes and saves the list; reloads on success. A missing item or a failed save
    // shows the alert over the sheet, or over the dashboard, and answers false.
    bool handleMutation(const ListChange& change);
    void showAlert(const QString& message);
    void updateSpendSummary();
    std::optional<TrackedExpiry> storedItem(const QString& itemID);

    ExpiryStore& m_store;
    const ExpiryAddForm::ClipboardText m_clipboardText;
    QList<TrackedExpiry> m_items;
    QScrollArea* m_scrollArea;
    ExpiryCardColumn* m_cardColumn;
    EmptyStateView* m_emptyState;
    // Shown instead while the file could not be read: where it is, and that it is kept.
    EmptyStateView* m_unreadableState = nullptr;
    QLabel* m_spendLabel;
    QPointer<ExpiryFormSheet> m_activeSheet;
    std::function<bool(const TrackedExpiry&)> m_activeSheetOnSave;
};

} // namespace quorvel
