/*
 * Shows the stored items as cards and carries out the changes asked for on them. A change goes
 * through handleMutation(), which loads the list, applies a function to it, saves the result and
 * calls reload(), and that refreshes cards, empty state and spend line before emitting changed().
 * Adding and editing first open a sheet and keep a callback in m_activeSheetOnSave; the sheet's
 * save request runs it and closes the sheet only when it answers true. Muting and deleting call
 * handleMutation() directly.
 */
#include "app/expiry/ExpiryDashboardWindow.h"

#include "app/expiry/ExpiryCard.h"
#include "app/expiry/ExpiryCardColumn.h"
#include "app/expiry/ExpiryFormSheet.h"
#include "app/expiry/ExpirySymbol.h"
#include "app/views/EmptyStateView.h"
#include "app/views/SystemFont.h"
#include "app/views/WindowPlacement.h"
#include "core/expiry/ExpiryList.h"
#include "core/expiry/ExpiryMoney.h"
#include "core/expiry/ExpirySpend.h"
#include "core/expiry/ExpiryStore.h"
#include "core/foundation/FileError.h"
#include "core/l10n/L10n.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {
namespace {

// Gives items.end() when no item has the id, so callers must check before dereferencing. The
// iterator is mutable because replacing() writes through it.
QList<TrackedExpiry>::iterator findItem(QList<TrackedExpiry>& items, const QString& itemID)
{
    return std::find_if(
        items.begin(), items.end(), [&](const TrackedExpiry& item) { return item.id == itemID; });
}

// The list with the stored item of the same id replaced; nothing when the file no longer has it.
std::optional<QList<TrackedExpiry>> replacing(QList<TrackedExpiry> items, const TrackedExpiry& changed)
{
    const auto found = findItem(items, changed.id);
    if (found == items.end())
        return std::nullopt;
    *found = changed;
    return items;
}

} // namespace

// Builds the widgets but loads nothing; the first reload() fills them. The column's initialiser
// dereferences m_scrollArea, so that member must stay declared before m_cardColumn in the class.
ExpiryDashboardWindow::ExpiryDashboardWindow(
    ExpiryStore& store, ExpiryAddForm::ClipboardText clipboardText, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_store(store)
    , m_clipboardText(std::move(clipboardText))
    , m_scrollArea(new QScrollArea(this))
    , m_cardColumn(new ExpiryCardColumn(*m_scrollArea))
    , m_emptyState(new EmptyStateView(ExpirySymbol::icon(QStringLiteral("hourglass")),
          L10n::tr(L10nKey::expiryEmptyTitle), L10n::tr(L10nKey::expiryEmptyHint), this))
    , m_spendLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("expiry-dashboard"));
    setWindowTitle(L10n::tr(L10nKey::expiryWindowTitle));
    resize(520, 560);
    setMinimumSize(420, 380);

    auto* symbol = new QLabel(this);
    symbol->setPixmap(ExpirySymbol::pixmap(QStringLiteral("hourglass"), 18));
    auto* title = new QLabel(L10n::tr(L10nKey::expiryWindowTitle), this);
    title->setFont(systemFont(20, QFont::Bold));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(symbol);
    titleRow->addWidget(title);
    titleRow->addStretch();
    m_spendLabel->setObjectName(QStringLiteral("expiry-spend"));
    m_spendLabel->setFont(systemFont(12, QFont::Medium));
    m_spendLabel->setForegroundRole(QPalette::Highlight);
    // Several currencies make a long line: it wraps rather than running off the edge.
    m_spendLabel->setWordWrap(true);
    m_spendLabel->hide();
    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    header->addLayout(titleRow);
    header->addWidget(m_spendLabel);

    auto* add = new QPushButton(L10n::tr(L10nKey::expiryAdd), this);
    add->setObjectName(QStringLiteral("expiry-add"));
    connect(add, &QPushButton::clicked, this, &ExpiryDashboardWindow::addTapped);
    auto* addShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(addShortcut, &QShortcut::activated, this, &ExpiryDashboardWindow::addTapped);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addLayout(header, 1);
    top->addWidget(add, 0, Qt::AlignTop);

    connect(m_cardColumn, &ExpiryCardColumn::muteRequested, this, &ExpiryDashboardWindow::muteTapped);
    connect(m_cardColumn, &ExpiryCardColumn::editRequested, this, &ExpiryDashboardWindow::editTapped);
    connect(m_cardColumn, &ExpiryCardColumn::deleteRequested, this, &ExpiryDashboardWindow::deleteTapped);
    // The column is stretched to the viewport's width, and the minimum height it sets for itself
    // is what makes the area scroll.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_cardColumn);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns background filling on for the widget it is given.
    m_cardColumn->setAutoFillBackground(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(22, 20, 22, 20);
    outer->setSpacing(14);
    outer->addLayout(top);
    outer->addWidget(m_scrollArea, 1);
    m_emptyState->setMaximumWidth(300);
    // A little above the middle of where the cards would be.
    auto* emptyArea = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(emptyArea);
    emptyLayout->addStretch();
    emptyLayout->addWidget(m_emptyState, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();
    // The fixed space below the two equal stretches lifts the content by about half of it, 40 px.
    emptyLayout->addSpacing(80);
    outer->addWidget(emptyArea, 1);
    // Shares its place in the layout with the scroll area; reload() shows one and hides the other.
    emptyArea->hide();
}

ExpiryDashboardWindow::~ExpiryDashboardWindow() = default;

void ExpiryDashboardWindow::showDashboard()
{
    // Only a hidden window is centred, so one already open stays where the user put it.
    if (!isVisible())
        WindowPlacement::centreOnWorkScreen(*this);
    reload();
    WindowPlacement::showInFront(*this);
}

// One moment and one calendar serve both preparing and displaying, so order and countdowns cannot
// disagree around midnight. m_items keeps the list as loaded, and the cards get the prepared copy.
void ExpiryDashboardWindow::reload()
{
    m_items = m_store.load();
    const QDateTime now = QDateTime::currentDateTime();
    const ExpiryCalendar calendar = ExpiryCalendar::current();
    const QList<TrackedExpiry> prepared = ExpiryList::prepared(m_items, now, calendar);
    m_cardColumn->setItems(prepared, now, calendar);
    // Asked for after load() above, so the notice is read once this reload's attempt is over.
    showUnreadableState(m_store.unreadableNotice());
    // The parent holds both the empty state and the unreadable notice, so either appears only when
    // there are no cards.
    m_emptyState->parentWidget()->setVisible(prepared.isEmpty());
    m_scrollArea->setVisible(!prepared.isEmpty());
    updateSpendSummary();
    emit changed();
}

// Swaps the plain empty state for a notice in the same spot. The old notice is deleted on each
// call, which also takes it out of the layout, so repeated reloads do not stack them up; deleting
// null does nothing.
void ExpiryDashboardWindow::showUnreadableState(const std::optional<QString>& notice)
{
    delete m_unreadableState;
    m_unreadableState = nullptr;
    m_emptyState->setVisible(!notice);
    if (!notice)
        return;
    m_unreadableState = new EmptyStateView(ExpirySymbol::icon(QStringLiteral("hourglass")),
        L10n::tr(L10nKey::expiryListUnreadableTitle), *notice, m_emptyState->parentWidget());
    m_unreadableState->setObjectName(QStringLiteral("expiry-unreadable"));
    auto* layout = static_cast<QVBoxLayout*>(m_emptyState->parentWidget()->layout());
    layout->insertWidget(layout->indexOf(m_emptyState), m_unreadableState, 0, Qt::AlignHCenter);
}

void ExpiryDashboardWindow::updateSpendSummary()
{
    // Totals stay separate for each currency and are joined into one line. Without any total the
    // line is hidden instead of showing an old amount.
    const ExpirySpend::YearlyTotals totals = ExpirySpend::annualizedByCurrency(m_items);
    if (totals.isEmpty()) {
        m_spendLabel->hide();
        return;
    }
    QStringList amounts;
    for (const auto& [currency, total] : ExpirySpend::orderedCurrencies(totals))
        amounts.append(ExpiryMoney::format(total, currency));
    // The count is that of the whole loaded list, not just of the items that add to the totals.
    m_spendLabel->setText(
        L10n::tr(L10nKey::expirySpendSummaryFormat, amounts.join(QStringLiteral(" · ")), m_items.size()));
    m_spendLabel->show();
}

ExpiryFormSheet* ExpiryDashboardWindow::activeSheet() const
{
    return m_activeSheet;
}

QList<ExpiryCard*> ExpiryDashboardWindow::cards() const
{
    return m_cardColumn->cards();
}

ExpiryCard* ExpiryDashboardWindow::card(const QString& itemID) const
{
    return m_cardColumn->card(itemID);
}

// Checks for the item twice: now, to skip needless work, and again when the timer fires, as a
// reload in between may have removed it. Having this window as context cancels the call if the
// window is destroyed first.
void ExpiryDashboardWindow::highlight(const QString& itemID)
{
    if (!m_cardColumn->cardRect(itemID))
        return;
    // After the freshly listed cards are laid out.
    QTimer::singleShot(0, this, [this, itemID] {
        const std::optional<QRect> place = m_cardColumn->cardRect(itemID);
        if (!place)
            return;
        // The margin is counted from the card's centre, so half its height brings the whole card
        // into view with 10 px to spare: 39 for a 58 px card.
        m_scrollArea->ensureVisible(place->center().x(), place->center().y(), 0, place->height() / 2 + 10);
        // Looked up only after scrolling. A card far from the viewport has no widget until the
        // scroll moves the column and makes it build one.
        if (ExpiryCard* found = m_cardColumn->card(itemID))
            found->flashBorder();
    });
}

// Loads afresh instead of using m_items, so an action starts from what is stored now.
std::optional<TrackedExpiry> ExpiryDashboardWindow::storedItem(const QString& itemID)
{
    QList<TrackedExpiry> items = m_store.load();
    const auto found = findItem(items, itemID);
    if (found == items.end())
        return std::nullopt;
    return *found;
}

void ExpiryDashboardWindow::addTapped()
{
    presentFormSheet(L10n::tr(L10nKey::expiryAdd), std::nullopt, [this](const TrackedExpiry& added) {
        // Appends to a list loaded at save time, so changes made while the sheet was open are
        // kept.
        const bool saved = handleMutation([&](QList<TrackedExpiry> items) {
            items.append(added);
            return std::optional(items);
        });
        // handleMutation() has already reloaded by now, so changed() comes before itemAdded() and
        // the new item is listed when receivers hear of it.
        if (saved)
            emit itemAdded(added);
        return saved;
    });
}

// The form is filled from the stored item, not from the prepared copy behind the card. The list is
// loaded again on saving, so an item deleted meanwhile brings an alert and leaves the sheet open.
void ExpiryDashboardWindow::editTapped(const QString& itemID)
{
    const std::optional<TrackedExpiry> stored = storedItem(itemID);
    if (!stored) {
        showAlert(L10n::tr(L10nKey::expiryEditMissing));
        return;
    }
    presentFormSheet(L10n::tr(L10nKey::expiryEdit), stored, [this](const TrackedExpiry& edited) {
        return handleMutation(
            [&](QList<TrackedExpiry> items) { return replacing(std::move(items), edited); });
    });
}

void ExpiryDashboardWindow::muteTapped(const QString& itemID)
{
    const std::optional<TrackedExpiry> stored = storedItem(itemID);
    if (!stored) {
        showAlert(L10n::tr(L10nKey::expiryEditMissing));
        return;
    }
    // Changes one field of a copy of the stored item, so its other fields are written back as they
    // were loaded.
    TrackedExpiry changed = *stored;
    // Unmuting removes the key from the file rather than writing false.
    changed.notificationsMuted = stored->isMuted() ? std::nullopt : std::optional<bool>(true);
    handleMutation([&](QList<TrackedExpiry> items) { return replacing(std::move(items), changed); });
}

void ExpiryDashboardWindow::deleteTapped(const QString& itemID)
{
    // An empty id would match, and remove, all items stored with an empty id.
    if (itemID.isEmpty())
        return;
    handleMutation([&](QList<TrackedExpiry> items) {
        // An id that is already gone removes nothing, and the list is still saved and reloaded,
        // with no alert, unlike editing or muting.
        items.removeIf([&](const TrackedExpiry& item) { return item.id == itemID; });
        return std::optional(items);
    });
}

// A false answer means nothing was reloaded, and the sheet's save handler relies on it to keep the
// sheet open. The function gets its own copy of the list and answers nothing to call the change
// off before anything is saved.
bool ExpiryDashboardWindow::handleMutation(const ListChange& change)
{
    try {
        const std::optional<QList<TrackedExpiry>> changed = change(m_store.load());
        if (!changed) {
            showAlert(L10n::tr(L10nKey::expiryEditMissing));
            return false;
        }
        m_store.save(*changed);
    } catch (const FileError& error) {
        showAlert(error.description());
        return false;
    }
    // Reached only after the save returned without an error, so a failed save leaves the cards as
    // they were.
    reload();
    return true;
}

void ExpiryDashboardWindow::showAlert(const QString& message)
{
    // With a sheet open the alert belongs to it, as the sheet blocks the window beneath.
    QWidget* over = m_activeSheet ? static_cast<QWidget*>(m_activeSheet.data()) : this;
    auto* alert = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, over);
    alert->setObjectName(QStringLiteral("expiry-alert"));
    // Qt's own button text stays English without its translations.
    alert->button(QMessageBox::Ok)->setText(L10n::tr(L10nKey::commonOK));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    // Returns at once instead of waiting for an answer, so callers carry on while the alert is up;
    // it deletes itself on closing.
    alert->open();
}

void ExpiryDashboardWindow::presentFormSheet(const QString& title, const std::optional<TrackedExpiry>& entry,
    std::function<bool(const TrackedExpiry&)> onSave)
{
    // Must come before the new callback is stored: closing the old sheet can emit rejected, which
    // clears m_activeSheetOnSave.
    closeSheet();
    auto* sheet = new ExpiryFormSheet(title, entry, m_clipboardText, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &ExpiryFormSheet::saveRequested, this, &ExpiryDashboardWindow::sheetSaveTapped);
    connect(sheet, &QDialog::rejected, this, [this] { m_activeSheetOnSave = nullptr; });
    // The pointer is a QPointer, so it turns null by itself once the sheet is deleted on closing.
    m_activeSheet = sheet;
    m_activeSheetOnSave = std::move(onSave);
    sheet->open();
    sheet->form().nameField()->setFocus();
}

void ExpiryDashboardWindow::sheetSaveTapped()
{
    if (!m_activeSheet)
        return;
    const std::optional<TrackedExpiry> item = m_activeSheet->form().makeEntry();
    // The form gives no item for input it cannot turn into one; the beep is the only answer and
    // the sheet stays for correction.
    if (!item) {
        QApplication::beep();
        return;
    }
    // The sheet and its fields stay until the item is safely stored.
    if (m_activeSheetOnSave && !m_activeSheetOnSave(*item))
        return;
    closeSheet();
}

void ExpiryDashboardWindow::closeSheet()
{
    // The callback goes first, so nothing can be saved through it while the sheet closes. Calling
    // this with no sheet open does no harm.
    m_activeSheetOnSave = nullptr;
    if (m_activeSheet)
        m_activeSheet->close();
    // Deletion on close is deferred, so the pointer would still name the closed sheet for a while
    // if not cleared here.
    m_activeSheet = nullptr;
}

} // namespace quorvel
