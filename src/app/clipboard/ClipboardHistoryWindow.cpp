/*
 * Shows the stored clipboard entries in a searchable list and turns keys, clicks and menu items
 * into pastes, pins, previews and removals. A change in the monitor or the search text leads to
 * refresh, which reads the filtered entries, replaces the model's rows and selects again by entry
 * id. The ordered selection is shared state: actions that drop it reset it before they touch the
 * rows, or refresh would report it as invalidated. Pastes go to the paster with a snapshot of the
 * current showing, so a late step can tell whether the window still serves the same pick.
 */
#include "app/clipboard/ClipboardHistoryWindow.h"

#include "app/clipboard/ClipboardHistoryListModel.h"
#include "app/clipboard/ClipboardHistoryListView.h"
#include "app/clipboard/ClipboardHistoryPaster.h"
#include "app/clipboard/ClipboardHistoryPreviews.h"
#include "app/clipboard/ClipboardHistoryRowDelegate.h"
#include "app/clipboard/ClipboardOrderedSelection.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/panel/ActionIcon.h"
#include "app/views/EmptyStateView.h"
#include "app/views/WindowPlacement.h"
#include "core/clipboard/AutoPasteCoordinator.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/l10n/L10n.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel {
namespace {
// Leaves out the keypad flag, so Enter on the keypad still compares equal to no modifier.
constexpr Qt::KeyboardModifiers chordModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
constexpr double invalidationReceiptSeconds = 3.0;

void showReceipt(const QString& text, double seconds)
{
    FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt { text }, seconds);
}

} // namespace

// Members are built in the order the header declares them. The previews and the ordered selection
// dereference the model and the list, so those two must stay declared before them.
ClipboardHistoryWindow::ClipboardHistoryWindow(ClipboardMonitor& monitor, AutoPasteCoordinator& coordinator,
    const AutoPasteSequenceScheduler& scheduler, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_monitor(monitor)
    , m_model(new ClipboardHistoryListModel(this))
    , m_search(new QLineEdit(this))
    , m_list(new ClipboardHistoryListView(*this, this))
    , m_hint(new QLabel(this))
    , m_clear(new QPushButton(this))
    , m_close(new QPushButton(this))
    , m_previews(new ClipboardHistoryPreviews(*m_model, *m_list, monitor, scheduler, this))
    , m_paster(std::make_unique<ClipboardHistoryPaster>(monitor, coordinator))
    , m_chord(new ClipboardOrderedSelection(*m_model, *m_list, *this))
{
    setObjectName(QStringLiteral("ClipboardHistoryWindow"));
    resize(420, 480);
    // Setting the model also gives the view its selection model, so this must come before the
    // connection to selectionModel() below.
    m_list->setModel(m_model);
    // A view does not own its delegate; the list as parent is what deletes it.
    m_list->setItemDelegate(new ClipboardHistoryRowDelegate(m_list));
    buildLayout();
    // Needs buildLayout first, because it puts the empty state into m_listArea.
    retranslate();
    connectListHooks();
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { selectionChanged(); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &ClipboardHistoryWindow::showContextMenu);
    connect(m_clear, &QPushButton::clicked, this, [this] { clearHistory(); });
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });
    connect(m_chord, &ClipboardOrderedSelection::hintChanged, this, &ClipboardHistoryWindow::updateChordHint);
    connect(m_chord, &ClipboardOrderedSelection::invalidated, this,
        &ClipboardHistoryWindow::reportOrderedSelectionInvalidation);
    // The snapshot is taken when the paste is requested, so it describes the showing in which the
    // picks were made.
    connect(m_chord, &ClipboardOrderedSelection::pasteRequested, this,
        [this](const ClipboardEntryList& entries) { m_paster->paste(entries, showing()); });
    // The monitor is only referenced here and may call back at a time this window does not
    // control, hence the guarded pointer in place of a bare this.
    QPointer<ClipboardHistoryWindow> self(this);
    m_monitor.setOnChange([self] {
        if (self)
            self->refresh();
    });
}

// The body runs before QWidget deletes the child widgets, so the watch and the monitor's callback
// are gone before the parts they reach.
ClipboardHistoryWindow::~ClipboardHistoryWindow()
{
    m_chord->removeReleaseWatch();
    m_monitor.setOnChange({});
}

void ClipboardHistoryWindow::buildLayout()
{
    // The object names are the identifiers accessibility tools and tests find the parts by.
    m_search->setObjectName(QStringLiteral("ClipboardHistorySearchField"));
    m_search->setClearButtonEnabled(true);
    m_list->setObjectName(QStringLiteral("ClipboardHistoryTable"));
    m_hint->setObjectName(QStringLiteral("ClipboardHistoryChordHint"));
    QFont hintFont = m_hint->font();
    hintFont.setPointSize(11);
    m_hint->setFont(hintFont);
    m_hint->setAlignment(Qt::AlignCenter);
    // The hint is the only place the chord is explained: a second line rather than a cut.
    m_hint->setWordWrap(true);
    // The hint's colour hangs on this one palette role, which the invalidation warning overrides
    // and updateChordHint restores. Change the role in both places or the warning stays
    // uncoloured.
    m_hint->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(m_search);
    layout->addSpacing(12);
    // The empty state sits over the list, centred on it.
    auto* listArea = new QGridLayout;
    listArea->addWidget(m_list, 0, 0);
    // The stretch of 1 gives extra window height to the list; the other parts keep theirs.
    layout->addLayout(listArea, 1);
    layout->addSpacing(10);
    layout->addWidget(m_hint);
    layout->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // Kept because retranslate puts a new empty state into the same grid cell each time it runs.
    m_listArea = listArea;
}

// Sets the texts anew and may run repeatedly. The empty state is deleted and rebuilt instead of
// changed, which also picks up the current palette and pixel ratio for its icon.
void ClipboardHistoryWindow::retranslate()
{
    setWindowTitle(L10n::tr(L10nKey::menuClipboardHistory));
    m_search->setPlaceholderText(L10n::tr(L10nKey::clipboardSearchPlaceholder));
    m_clear->setText(L10n::tr(L10nKey::clipboardClear));
    m_close->setText(L10n::tr(L10nKey::clipboardClose));
    // Read before the delete so the new view takes over the old one's state. isHidden tells the
    // view's own flag even while the window is not on screen, where isVisible would be false. On
    // the first run there is no view and the new one starts hidden.
    const bool emptyShown = m_emptyState && !m_emptyState->isHidden();
    delete m_emptyState;
    m_emptyState = new EmptyStateView(
        QIcon(ActionIcon::tintedPixmap(ActionIcon::symbol(QStringLiteral("list.clipboard")), QSize(26, 26),
            devicePixelRatioF(), palette().color(QPalette::PlaceholderText))),
        L10n::tr(L10nKey::clipboardEmptyTitle), L10n::tr(L10nKey::clipboardHistoryEmptyHint), this);
    // The view covers part of the list, so clicks and hovering have to pass through to the rows
    // below it.
    m_emptyState->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_listArea->addWidget(m_emptyState, 0, 0, Qt::AlignCenter);
    m_emptyState->setVisible(emptyShown);
    updateChordHint();
    m_model->setRows(m_model->rows()); // the row texts are localized
}

QString ClipboardHistoryWindow::chordHintText() const
{
    return m_hint->text();
}

bool ClipboardHistoryWindow::isEmptyStateShown() const
{
    return m_emptyState && !m_emptyState->isHidden();
}

void ClipboardHistoryWindow::connectListHooks()
{
    connect(m_list, &ClipboardHistoryListView::commandClickTrackingChanged, this, [this](bool active) {
        if (active)
            m_chord->beginClickTracking();
        else
            m_chord->endClickTracking(std::nullopt, false);
    });
    connect(m_list, &ClipboardHistoryListView::rowHovered, this,
        [this](int row) { m_previews->hoveredRowChanged(row); });
    // The signal carries just the row, so the modifiers held now are read here; rowClicked needs
    // them to leave Ctrl and Shift clicks alone.
    connect(m_list, &ClipboardHistoryListView::rowClicked, this,
        [this](int row) { rowClicked(row, QGuiApplication::keyboardModifiers()); });
}

bool ClipboardHistoryWindow::deleteSelection()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return false;
    removeRows(rows);
    return true;
}

bool ClipboardHistoryWindow::togglePreview()
{
    return handlePreviewToggle();
}

bool ClipboardHistoryWindow::pasteSelection()
{
    return pasteSelectedRows();
}

// When the window is not ready the click picks nothing and drops the present picks, yet the result
// is still true.
bool ClipboardHistoryWindow::commandClickRow(int row)
{
    if (m_chord->isWindowReady())
        return m_chord->toggle(row);
    m_chord->reset(true);
    return true;
}

// Asks Qt for a live connection instead of keeping a flag, so a listener connected later counts
// from the next menu on.
bool ClipboardHistoryWindow::pinsToScreen() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ClipboardHistoryWindow::pinEntryRequested));
}

// Starts a new showing. The new id comes first, so a paste left over from the previous showing no
// longer counts as current. The picks are reset before the search is cleared, since clearing can
// already run refresh and would carry them along.
void ClipboardHistoryWindow::showForPick(const std::optional<FocusReturnTarget>& source)
{
    m_presentationID = QUuid::createUuid();
    m_source = source;
    m_previews->closePreview();
    m_chord->reset(true);
    m_search->clear();
    // Clearing a search field that is already empty emits no textChanged, so the rows are read
    // here in any case.
    refresh();
    // Without a screen the window stays where it was. The frame geometry is used because move()
    // places the frame, title bar included.
    if (const QScreen* screen = WindowPlacement::workScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(WindowPlacement::reachableFrame(frame).topLeft());
    }
    WindowPlacement::showInFront(*this);
    m_search->setFocus(Qt::OtherFocusReason);
    // A window that is already active gets no WindowActivate event, so event() alone would not
    // install the watch.
    m_chord->installReleaseWatch();
}

// Skips rows the model no longer has. Sorted because the selection model promises no order, while
// callers take first() and last() as the topmost and lowest row and paste in list order.
QList<int> ClipboardHistoryWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
        if (m_model->hasRow(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The topmost selected row, else row 0, or -1 for an empty list. With nothing selected, the pin
// and preview keys therefore act on the first entry.
int ClipboardHistoryWindow::targetRow() const
{
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty())
        return rows.first();
    return m_model->rows().isEmpty() ? -1 : 0;
}

void ClipboardHistoryWindow::refresh()
{
    // The selection follows entries, not positions.
    QSet<QString> keep;
    // During a chord the picks are what must stay selected; otherwise it is the list's own
    // selection. Both are gathered before setRows, while the row numbers still match the entries.
    if (m_chord->isActive()) {
        keep = QSet<QString>(m_chord->ids().cbegin(), m_chord->ids().cend());
    } else {
        for (int row : selectedRows())
            keep.insert(m_model->entry(row).id);
    }
    m_previews->closePreview();
    const ClipboardEntryList rows = m_monitor.store().filtered(m_search->text());
    // Checked against the new rows before the model gets them. If the picks did not survive,
    // nothing is selected again.
    const bool cancelled = !m_chord->survives(rows);
    if (cancelled)
        keep.clear();
    m_model->setRows(rows);
    // selectionChanged returns early while the list reports that it is selecting entries, so
    // restoring the selection is not taken for a choice by the user.
    m_list->selectEntries(keep);
    updateChordHint();
    // No rows can mean an empty history or a search without a match; the same view shows for both.
    if (m_emptyState)
        m_emptyState->setVisible(rows.isEmpty());
    // Must follow updateChordHint, which would replace the warning's text and colour at once.
    if (cancelled)
        reportOrderedSelectionInvalidation();
    // Thumbnails for the image rows, matched by entry id when they arrive.
    QPointer<ClipboardHistoryWindow> self(this);
    for (const ClipboardEntry& entry : rows) {
        if (entry.kind != ClipboardItemKind::image || m_model->hasThumbnail(entry.id))
            continue;
        const QString id = entry.id;
        // The image may arrive after the window is gone or the rows have changed. The callback
        // therefore holds a guarded pointer and its own copy of the id, not the loop's entry. A
        // refresh before the arrival asks for the image again.
        m_monitor.loadPreviewImage(entry, 72, [self, id](std::optional<QImage> image) {
            if (self && image && !image->isNull())
                self->m_model->setThumbnail(id, *image);
        });
    }
}

void ClipboardHistoryWindow::selectionChanged()
{
    if (m_list->isSelectingEntries())
        return;
    QSet<QString> selectedIDs;
    for (int row : selectedRows())
        selectedIDs.insert(m_model->entry(row).id);
    // The picks are updated first, because the preview target below is taken from them.
    m_chord->userSelectionChanged(selectedIDs);
    const QModelIndex current = m_list->currentIndex();
    // The current row can be unselected, for instance after Ctrl deselects it, and then gives -1.
    // The last pick takes precedence over it if it is still among the rows.
    int target = current.isValid() && m_list->selectionModel()->isSelected(current) ? current.row() : -1;
    if (!m_chord->ids().isEmpty()) {
        const int picked = m_model->rowOf(m_chord->ids().last());
        if (picked >= 0)
            target = picked;
    }
    m_previews->followSelection(target);
}

// hasRow comes first so that entry() is not asked for a row outside the list, such as -1 from a
// click below the rows.
bool ClipboardHistoryWindow::canPinToScreen(int row) const
{
    return m_model->hasRow(row) && m_model->entry(row).kind != ClipboardItemKind::fileURL;
}

// With rows 1, 3 and 5 selected, a click on 3 gives all three and a click on 4 gives just 4. A
// click below the rows gives an empty list, which disables the menu item.
QList<int> ClipboardHistoryWindow::contextMenuRemovalRows(int clickedRow) const
{
    if (!m_model->hasRow(clickedRow))
        return {};
    const QList<int> selected = selectedRows();
    if (selected.size() >= 2 && selected.contains(clickedRow))
        return selected;
    return { clickedRow };
}

QMenu* ClipboardHistoryWindow::makeContextMenu(int clickedRow)
{
    auto* menu = new QMenu(this);
    // The menu is opened with popup(), which returns at once, so nobody is left to delete it but
    // the menu itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool rowExists = m_model->hasRow(clickedRow);
    const auto add
        = [&](L10nKey title, const QKeySequence& keys, bool enabled, std::function<void()> action) {
              QAction* item = menu->addAction(L10n::tr(title));
              item->setShortcut(keys);
              item->setShortcutVisibleInContextMenu(true);
              item->setEnabled(enabled);
              connect(item, &QAction::triggered, this, std::move(action));
              return item;
          };
    // Points into the model and serves just while the menu is built. The actions keep the row
    // number and check it when triggered, because the rows can change while the menu is open.
    const ClipboardEntry* entry = rowExists ? &m_model->entry(clickedRow) : nullptr;
    add(L10nKey::clipboardPreview, QKeySequence(Qt::Key_Space),
        entry && ClipboardHistoryPreviews::isPreviewable(*entry),
        [this, clickedRow] { m_previews->togglePreview(clickedRow); });
    // Passes no modifier whatever is held, since rowClicked ignores a click with Ctrl or Shift.
    add(L10nKey::clipboardPasteSelected, QKeySequence(Qt::Key_Return), rowExists,
        [this, clickedRow] { rowClicked(clickedRow, Qt::NoModifier); });
    add(L10nKey::clipboardPinUnpin, QKeySequence(Qt::CTRL | Qt::Key_P), rowExists, [this, clickedRow] {
        if (m_model->hasRow(clickedRow))
            m_monitor.togglePin(m_model->entry(clickedRow).id);
    });
    add(L10nKey::clipboardPinToScreen, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
        canPinToScreen(clickedRow) && pinsToScreen(), [this, clickedRow] {
            if (m_model->hasRow(clickedRow))
                emit pinEntryRequested(m_model->entry(clickedRow));
        });
    // Fixed when the menu is built, so the count in the title and the rows handed to removeRows
    // agree.
    const QList<int> removal = contextMenuRemovalRows(clickedRow);
    QAction* remove = add(L10nKey::settingsRemove, QKeySequence(Qt::CTRL | Qt::Key_Backspace),
        !removal.isEmpty(), [this, removal] { removeRows(removal); });
    if (removal.size() >= 2)
        remove->setText(L10n::tr(L10nKey::clipboardRemoveSelectedFormat, static_cast<int>(removal.size())));
    remove->setObjectName(QStringLiteral("remove"));
    return menu;
}

void ClipboardHistoryWindow::showContextMenu(const QPoint& position)
{
    // The position is in the viewport's coordinates, not the list's, so it is the viewport that
    // maps it to the screen.
    makeContextMenu(m_list->rowAt(position))->popup(m_list->viewport()->mapToGlobal(position));
}

bool ClipboardHistoryWindow::togglePinForSelectedRow()
{
    const int row = targetRow();
    if (row < 0)
        return false;
    m_monitor.togglePin(m_model->entry(row).id);
    return true;
}

bool ClipboardHistoryWindow::pinSelectedRowToScreen()
{
    const int row = targetRow();
    if (row < 0 || !canPinToScreen(row))
        return false;
    emit pinEntryRequested(m_model->entry(row));
    return true;
}

// Removes the entries and then selects the row that moved into the gap. The list is taken by value
// because rows that no longer exist are dropped from it first.
void ClipboardHistoryWindow::removeRows(QList<int> rows)
{
    rows.removeIf([this](int row) { return !m_model->hasRow(row); });
    if (rows.isEmpty())
        return;
    const int lowest = *std::min_element(rows.cbegin(), rows.cend());
    // Reset before the removal: a refresh that found picked entries missing would beep and warn
    // about the user's own action.
    if (m_chord->hasPicksOrChord())
        m_chord->reset(true);
    // Ids rather than rows go to the monitor, as row numbers shift once entries disappear.
    QSet<QString> ids;
    for (int row : std::as_const(rows))
        ids.insert(m_model->entry(row).id);
    m_monitor.remove(ids);
    // From here on the model must already hold the remaining rows, which refresh sets through the
    // monitor's change callback.
    if (m_model->rows().isEmpty()) {
        m_list->clearSelection();
        return;
    }
    // Removing rows 1 and 3 of five leaves three and selects row 1, the former row 2. Removing row
    // 4 of five gives min(3, 4) = 3, the new last row.
    const QModelIndex next = m_model->index(std::min(static_cast<int>(m_model->rows().size()) - 1, lowest));
    m_list->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(next);
}

void ClipboardHistoryWindow::clearHistory()
{
    if (m_chord->hasPicksOrChord())
        m_chord->reset(true);
    m_monitor.clear();
}

// False leaves the key to the search field, so Space types a space there. The argument lets a
// caller state the focus itself; without it the window's focus widget decides.
bool ClipboardHistoryWindow::handlePreviewToggle(std::optional<bool> searchFieldFocused)
{
    const bool searchFocused = searchFieldFocused.value_or(focusWidget() == m_search);
    if (searchFocused)
        return false;
    // The latest pick is previewed first; if the current rows lack it, the usual target row is
    // used.
    if (!m_chord->ids().isEmpty()) {
        const int row = m_model->rowOf(m_chord->ids().last());
        if (row >= 0) {
            m_previews->togglePreview(row);
            return true;
        }
    }
    m_previews->togglePreview(targetRow());
    return true;
}

// False means there was nothing to cancel, which lets Escape go on to close the window.
bool ClipboardHistoryWindow::cancelOrderedSelection()
{
    if (!m_chord->hasPicksOrChord())
        return false;
    m_chord->reset(true);
    return true;
}

// --- The ordered selection ---

bool ClipboardHistoryWindow::toggleOrderedSelection(int row)
{
    return m_chord->toggle(row);
}

void ClipboardHistoryWindow::reportOrderedSelectionInvalidation()
{
    // A test's handler replaces the whole report: no beep, no hint change and no receipt.
    if (orderedSelectionInvalidationHandlerForTesting) {
        orderedSelectionInvalidationHandlerForTesting();
        return;
    }
    QApplication::beep();
    const QString text = L10n::tr(L10nKey::clipboardOrderedSelectionChanged);
    m_hint->setText(text);
    QPalette warning = m_hint->palette();
    warning.setColor(QPalette::PlaceholderText, QColor(0xff, 0x95, 0x00));
    m_hint->setPalette(warning);
    // Tells the next updateChordHint to take the warning colour off again.
    m_hintWarns = true;
    showReceipt(text, invalidationReceiptSeconds);
}

void ClipboardHistoryWindow::updateChordHint()
{
    // Reset only after a warning: a palette change restyles the label, on every keystroke otherwise.
    if (m_hintWarns)
        m_hint->setPalette(palette());
    m_hintWarns = false;
    m_hint->setText(m_chord->hintText());
}

// --- Copying back and pasting ---

void ClipboardHistoryWindow::rowClicked(int row, Qt::KeyboardModifiers modifiers)
{
    // Ctrl and Shift clicks build a selection and must not paste. A plain click drops the picks
    // and pastes this one row.
    if (!m_model->hasRow(row) || (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;
    if (m_chord->hasPicksOrChord())
        m_chord->reset(true);
    m_paster->paste(m_model->entry(row), showing());
}

// An active chord is finished instead of read here; its entries reach the paster through
// pasteRequested. Otherwise the selected rows are pasted from top to bottom, or row 0 if none is
// selected. False means the list is empty.
bool ClipboardHistoryWindow::pasteSelectedRows()
{
    if (m_chord->isActive()) {
        m_chord->finishIfNeeded(true);
        return true;
    }
    QList<int> rows = selectedRows();
    if (rows.isEmpty() && !m_model->rows().isEmpty())
        rows = { 0 };
    if (rows.isEmpty())
        return false;
    ClipboardEntryList entries;
    for (int row : std::as_const(rows))
        entries.append(m_model->entry(row));
    m_paster->paste(entries, showing());
    return true;
}

void ClipboardHistoryWindow::copyBackSelectedOrFirst()
{
    if (m_chord->isActive() || !selectedRows().isEmpty()) {
        pasteSelectedRows();
        return;
    }
    if (!m_model->rows().isEmpty())
        m_paster->paste(m_model->entry(0), showing());
}

// Moves from the edge of the selection that lies in the direction of travel. With rows 2 to 4
// selected, 1 leads to row 5 and -1 to row 1. With none selected either direction starts at row 0,
// and both ends of the list stop the move.
void ClipboardHistoryWindow::moveSelection(int delta)
{
    if (m_model->rows().isEmpty()) {
        m_list->clearSelection();
        return;
    }
    const QList<int> rows = selectedRows();
    int target = 0;
    if (!rows.isEmpty())
        target = std::max(0, (delta <= 0 ? rows.first() : rows.last()) + delta);
    target = std::min(target, static_cast<int>(m_model->rows().size()) - 1);
    const QModelIndex index = m_model->index(target);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

// Captures the source and the presentation id by value. After another showForPick the id differs,
// so isCurrent is false for the old paste even though the window is visible again.
ClipboardHistoryPaster::Showing ClipboardHistoryWindow::showing()
{
    QPointer<ClipboardHistoryWindow> self(this);
    return ClipboardHistoryPaster::Showing {
        .target = m_source,
        .isCurrent =
            [self, presentation = m_presentationID, source = m_source] {
                return self && self->m_presentationID == presentation && self->isVisible()
                    && self->m_source == source;
            },
        .beforeFocusReturn =
            [self] {
                if (!self)
                    return;
                // hide() instead of close(): closeEvent does not run, so a pick does not emit
                // dismissed.
                self->m_previews->closePreview();
                self->hide();
            },
    };
}

// --- Keys, focus and closing ---

bool ClipboardHistoryWindow::handlePanelKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & chordModifiers;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // Tried before the modifiers are looked at, because Ctrl may still be down during a chord.
        // With picks present, the first Escape drops them and the next one closes the window.
        if (cancelOrderedSelection())
            return true;
        if (modifiers == Qt::NoModifier) {
            close();
            return true;
        }
        return false;
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (key == Qt::Key_P) {
            // The key counts as handled even when nothing could be pinned, so it does not travel
            // on to the focused widget.
            pinSelectedRowToScreen();
            return true;
        }
        return false;
    }
    if (modifiers == Qt::ControlModifier) {
        // Ctrl+1 toggles row 0 and Ctrl+9 row 8. A repeat from a held key is swallowed without a
        // toggle, or the pick would flip on and off.
        if (key >= Qt::Key_1 && key <= Qt::Key_9) {
            if (!event->isAutoRepeat())
                m_chord->toggle(key - Qt::Key_1);
            return true;
        }
        if (key == Qt::Key_P) {
            togglePinForSelectedRow();
            return true;
        }
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            const QList<int> rows = selectedRows();
            if (!rows.isEmpty())
                removeRows(rows);
            // Also true with nothing selected, which keeps the search field from deleting a word
            // on Ctrl+Backspace.
            return true;
        }
        // Other Ctrl keys, such as copy and select all, stay with the focused widget.
        return false;
    }
    return modifiers == Qt::NoModifier && key == Qt::Key_Space && handlePreviewToggle();
}

// Works on the list while the focus stays in the search field: Return pastes, Up and Down move the
// selection. With a modifier held the field keeps the key.
bool ClipboardHistoryWindow::handleSearchKey(QKeyEvent* event)
{
    if ((event->modifiers() & chordModifiers) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        copyBackSelectedOrFirst();
        return true;
    case Qt::Key_Down:
        moveSelection(1);
        return true;
    case Qt::Key_Up:
        moveSelection(-1);
        return true;
    default:
        return false;
    }
}

bool ClipboardHistoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && (watched == m_search || watched == m_list)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // True stops the key before the widget sees it. The panel keys go first; Return and the
        // arrows are taken over for the search field alone, so the list handles its own.
        if (handlePanelKey(key) || (watched == m_search && handleSearchKey(key)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ClipboardHistoryWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        m_chord->installReleaseWatch();
    } else if (event->type() == QEvent::WindowDeactivate) {
        // Picks do not outlast the window's activation: the watch is removed first, then the chord
        // is reset.
        m_chord->removeReleaseWatch();
        m_chord->reset(true);
    }
    return QWidget::event(event);
}

void ClipboardHistoryWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys the buttons leave alone, as the list and the search field route theirs.
    if (!handlePanelKey(event))
        QWidget::keyPressEvent(event);
}

void ClipboardHistoryWindow::closeEvent(QCloseEvent* event)
{
    m_chord->removeReleaseWatch();
    m_chord->reset(true);
    m_previews->closePreview();
    QWidget::closeEvent(event);
    // Sent before close() hides the window, so a listener can still find it visible.
    emit dismissed();
}

} // namespace quorvel
