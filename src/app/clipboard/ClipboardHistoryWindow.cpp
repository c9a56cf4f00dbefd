#include "clipboard/ClipboardHistoryWindow.h"

#include "clipboard/AutoPasteCoordinator.h"
#include "clipboard/ClipboardHistoryListModel.h"
#include "clipboard/ClipboardHistoryListView.h"
#include "clipboard/ClipboardHistoryPreviews.h"
#include "clipboard/ClipboardHistoryRowDelegate.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/ControlKeyWatch.h"
#include "feedback/FloatingFeedbackPresenter.h"
#include "l10n/L10n.h"
#include "views/EmptyStateView.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel {
namespace {
constexpr Qt::KeyboardModifiers chordModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
constexpr double invalidationReceiptSeconds = 3.0;
constexpr double copyFailureReceiptSeconds = 3.0;

void showReceipt(const QString& text, double seconds)
{
    FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt{text}, seconds);
}

} // namespace

ClipboardHistoryWindow::ClipboardHistoryWindow(
    ClipboardMonitor& monitor, AutoPasteCoordinator& coordinator, const AutoPasteSequenceScheduler& scheduler, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_monitor(monitor)
    , m_coordinator(coordinator)
    , m_model(new ClipboardHistoryListModel(this))
    , m_search(new QLineEdit(this))
    , m_list(new ClipboardHistoryListView(this))
    , m_hint(new QLabel(this))
    , m_clear(new QPushButton(this))
    , m_close(new QPushButton(this))
    , m_previews(new ClipboardHistoryPreviews(*m_model, *m_list, monitor, scheduler, this))
    , m_controlWatch(new ControlKeyWatch([this](bool down) { controlKeyChanged(down); }, this))
{
    setObjectName(QStringLiteral("ClipboardHistoryWindow"));
    resize(420, 480);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ClipboardHistoryRowDelegate(m_list));
    buildLayout();
    retranslate();
    connectListHooks();
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &ClipboardHistoryWindow::showContextMenu);
    connect(m_clear, &QPushButton::clicked, this, [this] { clearHistory(); });
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });
    m_commandReleasePoll.setInterval(commandReleasePollMilliseconds);
    m_commandReleasePoll.setTimerType(Qt::PreciseTimer);
    connect(&m_commandReleasePoll, &QTimer::timeout, this, [this] {
        if (m_chordActive && !commandKeyDown()) {
            m_commandWasPressed = false;
            finishChordIfNeeded(false);
        }
    });
    QPointer<ClipboardHistoryWindow> self(this);
    m_monitor.setOnChange([self] {
        if (self)
            self->refresh();
    });
}

ClipboardHistoryWindow::~ClipboardHistoryWindow()
{
    removeFlagsChangedMonitor();
    m_monitor.setOnChange({});
}

void ClipboardHistoryWindow::buildLayout()
{
    m_search->setObjectName(QStringLiteral("ClipboardHistorySearchField"));
    m_search->setAccessibleName(QStringLiteral("ClipboardHistorySearchField"));
    m_search->setClearButtonEnabled(true);
    m_list->setObjectName(QStringLiteral("ClipboardHistoryTable"));
    m_list->setAccessibleName(QStringLiteral("ClipboardHistoryTable"));
    m_hint->setObjectName(QStringLiteral("ClipboardHistoryChordHint"));
    m_hint->setAccessibleName(QStringLiteral("ClipboardHistoryChordHint"));
    QFont hintFont = m_hint->font();
    hintFont.setPointSize(11);
    m_hint->setFont(hintFont);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    m_hint->setMinimumWidth(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(m_search);
    layout->addSpacing(12);
    // The empty state sits over the list, centred on it.
    auto* listArea = new QGridLayout;
    listArea->addWidget(m_list, 0, 0);
    layout->addLayout(listArea, 1);
    layout->addSpacing(10);
    layout->addWidget(m_hint);
    layout->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    m_listArea = listArea;
}

void ClipboardHistoryWindow::retranslate()
{
    setWindowTitle(L10n::tr(L10nKey::menuClipboardHistory));
    m_search->setPlaceholderText(L10n::tr(L10nKey::clipboardSearchPlaceholder));
    m_clear->setText(L10n::tr(L10nKey::clipboardClear));
    m_close->setText(L10n::tr(L10nKey::clipboardClose));
    const bool emptyShown = m_emptyState && !m_emptyState->isHidden();
    delete m_emptyState;
    m_emptyState = new EmptyStateView(QStringLiteral("edit-paste"), L10n::tr(L10nKey::clipboardEmptyTitle),
        L10n::tr(L10nKey::clipboardHistoryEmptyHint), this);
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
    // The window outlives its list: the hooks need no guard of their own.
    m_list->onDeleteSelection = [this] {
        const QList<int> rows = selectedRows();
        if (rows.isEmpty())
            return false;
        removeRows(rows);
        return true;
    };
    m_list->onTogglePreview = [this] { return handlePreviewToggle(); };
    m_list->onPasteSelection = [this] { return pasteSelectedRows(); };
    m_list->onCommandClickRow = [this](int row) {
        if (isWindowReadyForOrderedPaste())
            return toggleOrderedSelection(row);
        resetChordState(true);
        return true;
    };
    m_list->onCommandClickTrackingChanged = [this](bool active) {
        if (active)
            beginCommandClickTracking();
        else
            endCommandClickTracking(std::nullopt, false);
    };
    m_list->onCancelOrderedSelection = [this] { return cancelOrderedSelection(); };
    m_list->onHoverRow = [this](int row) { m_previews->hoveredRowChanged(row); };
    m_list->onRowClicked = [this](int row) { rowClicked(row, QGuiApplication::keyboardModifiers()); };
}

void ClipboardHistoryWindow::showForPick(const std::optional<AutoPasteTarget>& source)
{
    m_presentationID = QUuid::createUuid();
    m_source = source;
    m_previews->closePreview();
    resetChordState(true);
    m_search->clear();
    refresh();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    m_search->setFocus(Qt::OtherFocusReason);
    installFlagsChangedMonitor();
}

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

int ClipboardHistoryWindow::targetRow() const
{
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty())
        return rows.first();
    return m_model->rows().isEmpty() ? -1 : 0;
}

void ClipboardHistoryWindow::selectRowsOfIDs(const QSet<QString>& ids)
{
    m_synchronizingSelection = true;
    QItemSelection selection;
    for (int row = 0; row < m_model->rows().size(); ++row) {
        if (ids.contains(m_model->entry(row).id))
            selection.select(m_model->index(row), m_model->index(row));
    }
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_synchronizingSelection = false;
}

void ClipboardHistoryWindow::refresh()
{
    QSet<QString> keep;
    if (m_chordActive) {
        keep = QSet<QString>(m_orderedIDs.cbegin(), m_orderedIDs.cend());
    } else {
        for (int row : selectedRows())
            keep.insert(m_model->entry(row).id);
    }
    m_previews->closePreview();
    const ClipboardEntryList rows = m_monitor.store().filtered(m_search->text());
    bool cancelled = false;
    if (m_chordActive) {
        QSet<QString> shown;
        for (const ClipboardEntry& entry : rows)
            shown.insert(entry.id);
        for (const QString& id : std::as_const(m_orderedIDs)) {
            if (!shown.contains(id)) {
                cancelled = true;
                break;
            }
        }
        if (cancelled) {
            resetChordState(true);
            keep.clear();
        }
    }
    m_synchronizingSelection = true;
    m_model->setRows(rows);
    m_synchronizingSelection = false;
    selectRowsOfIDs(keep);
    updateChordHint();
    if (m_emptyState)
        m_emptyState->setVisible(rows.isEmpty());
    if (cancelled)
        reportOrderedSelectionInvalidation();
    // Thumbnails for the image rows, matched by entry id when they arrive.
    QPointer<ClipboardHistoryWindow> self(this);
    for (const ClipboardEntry& entry : rows) {
        if (entry.kind != ClipboardItemKind::image || m_model->hasThumbnail(entry.id))
            continue;
        const QString id = entry.id;
        m_monitor.loadPreviewImage(entry, 72, [self, id](std::optional<QImage> image) {
            if (self && image && !image->isNull())
                self->m_model->setThumbnail(id, *image);
        });
    }
}

void ClipboardHistoryWindow::selectionChanged()
{
    if (m_synchronizingSelection)
        return;
    if (m_chordActive) {
        QSet<QString> selectedIDs;
        for (int row : selectedRows())
            selectedIDs.insert(m_model->entry(row).id);
        if (selectedIDs != QSet<QString>(m_orderedIDs.cbegin(), m_orderedIDs.cend()))
            resetChordState(true);
        else
            updateChordHint();
    }
    int target = m_list->selectionModel()->currentIndex().isValid() && m_list->selectionModel()->isSelected(m_list->currentIndex())
        ? m_list->currentIndex().row()
        : -1;
    if (!m_orderedIDs.isEmpty()) {
        const int picked = m_model->rowOf(m_orderedIDs.last());
        if (picked >= 0)
            target = picked;
    }
    m_previews->followSelection(target);
}

bool ClipboardHistoryWindow::canPinToScreen(int row) const
{
    return m_model->hasRow(row) && m_model->entry(row).kind != ClipboardItemKind::fileURL;
}

QList<int> ClipboardHistoryWindow::contextMenuRemovalRows(int clickedRow) const
{
    if (!m_model->hasRow(clickedRow))
        return {};
    const QList<int> selected = selectedRows();
    if (selected.size() >= 2 && selected.contains(clickedRow))
        return selected;
    return {clickedRow};
}

QMenu* ClipboardHistoryWindow::makeContextMenu(int clickedRow)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool rowExists = m_model->hasRow(clickedRow);
    const auto add = [&](L10nKey title, const QKeySequence& keys, bool enabled, std::function<void()> action) {
        QAction* item = menu->addAction(L10n::tr(title));
        item->setShortcut(keys);
        item->setShortcutVisibleInContextMenu(true);
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, this, std::move(action));
        return item;
    };
    const ClipboardEntry* entry = rowExists ? &m_model->entry(clickedRow) : nullptr;
    add(L10nKey::clipboardPreview, QKeySequence(Qt::Key_Space), entry && ClipboardHistoryPreviews::isPreviewable(*entry),
        [this, clickedRow] { m_previews->togglePreview(clickedRow); });
    add(L10nKey::clipboardPasteSelected, QKeySequence(Qt::Key_Return), rowExists,
        [this, clickedRow] { rowClicked(clickedRow, Qt::NoModifier); });
    add(L10nKey::clipboardPinUnpin, QKeySequence(Qt::CTRL | Qt::Key_P), rowExists, [this, clickedRow] {
        if (m_model->hasRow(clickedRow))
            m_monitor.togglePin(m_model->entry(clickedRow).id);
    });
    add(L10nKey::clipboardPinToScreen, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), canPinToScreen(clickedRow) && onPinEntry,
        [this, clickedRow] {
            if (m_model->hasRow(clickedRow) && onPinEntry)
                onPinEntry(m_model->entry(clickedRow));
        });
    const QList<int> removal = contextMenuRemovalRows(clickedRow);
    QAction* remove = add(L10nKey::settingsRemove, QKeySequence(Qt::CTRL | Qt::Key_Backspace), !removal.isEmpty(),
        [this, removal] { removeRows(removal); });
    if (removal.size() >= 2)
        remove->setText(L10n::tr(L10nKey::clipboardRemoveSelectedFormat, static_cast<int>(removal.size())));
    remove->setObjectName(QStringLiteral("remove"));
    return menu;
}

void ClipboardHistoryWindow::showContextMenu(const QPoint& position)
{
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
    if (onPinEntry)
        onPinEntry(m_model->entry(row));
    return true;
}

void ClipboardHistoryWindow::removeRows(QList<int> rows)
{
    rows.removeIf([this](int row) { return !m_model->hasRow(row); });
    if (rows.isEmpty())
        return;
    const int lowest = *std::min_element(rows.cbegin(), rows.cend());
    if (m_chordActive || !m_orderedIDs.isEmpty())
        resetChordState(true);
    QSet<QString> ids;
    for (int row : std::as_const(rows))
        ids.insert(m_model->entry(row).id);
    m_monitor.remove(ids);
    if (m_model->rows().isEmpty()) {
        m_list->clearSelection();
        return;
    }
    const QModelIndex next = m_model->index(std::min(static_cast<int>(m_model->rows().size()) - 1, lowest));
    m_list->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(next);
}

void ClipboardHistoryWindow::clearHistory()
{
    if (m_chordActive || !m_orderedIDs.isEmpty())
        resetChordState(true);
    m_monitor.clear();
}

bool ClipboardHistoryWindow::handlePreviewToggle(std::optional<bool> searchFieldFocused)
{
    const bool searchFocused = searchFieldFocused.value_or(focusWidget() == m_search);
    if (searchFocused)
        return false;
    if (!m_orderedIDs.isEmpty()) {
        const int row = m_model->rowOf(m_orderedIDs.last());
        if (row >= 0) {
            m_previews->togglePreview(row);
            return true;
        }
    }
    m_previews->togglePreview(targetRow());
    return true;
}

bool ClipboardHistoryWindow::cancelOrderedSelection()
{
    if (!m_chordActive && m_orderedIDs.isEmpty())
        return false;
    resetChordState(true);
    return true;
}

// --- The ordered selection and the Ctrl chord ---

bool ClipboardHistoryWindow::isWindowReadyForOrderedPaste() const
{
    if (windowReadyForOrderedPasteForTesting)
        return *windowReadyForOrderedPasteForTesting;
    return isVisible() && isActiveWindow();
}

bool ClipboardHistoryWindow::commandKeyDown() const
{
    if (commandPressedStateForTesting)
        return *commandPressedStateForTesting;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool ClipboardHistoryWindow::toggleOrderedSelection(int row)
{
    if (!m_model->hasRow(row))
        return false;
    m_commandWasPressed = true;
    const QSet<QString> before(m_orderedIDs.cbegin(), m_orderedIDs.cend());
    if (!m_chordActive) {
        m_orderedIDs.clear();
        m_synchronizingSelection = true;
        m_list->clearSelection();
        m_synchronizingSelection = false;
        m_chordActive = true;
    }
    const QString id = m_model->entry(row).id;
    if (!m_orderedIDs.removeOne(id))
        m_orderedIDs.append(id);
    synchronizeTableSelectionToOrderedSelection();
    reloadOrderedSelectionBadges(before | QSet<QString>(m_orderedIDs.cbegin(), m_orderedIDs.cend()));
    updateChordHint();
    startCommandReleasePollIfNeeded();
    return true;
}

void ClipboardHistoryWindow::synchronizeTableSelectionToOrderedSelection()
{
    selectRowsOfIDs(QSet<QString>(m_orderedIDs.cbegin(), m_orderedIDs.cend()));
}

void ClipboardHistoryWindow::reloadOrderedSelectionBadges(const QSet<QString>& ids)
{
    if (!ids.isEmpty())
        m_model->setOrderedSelection(m_orderedIDs, ids);
}

ClipboardEntryList ClipboardHistoryWindow::orderedSelectedEntries() const
{
    ClipboardEntryList entries;
    for (const QString& id : m_orderedIDs) {
        const int row = m_model->rowOf(id);
        if (row >= 0)
            entries.append(m_model->entry(row));
    }
    return entries;
}

void ClipboardHistoryWindow::reportOrderedSelectionInvalidation()
{
    if (orderedSelectionInvalidationHandlerForTesting) {
        orderedSelectionInvalidationHandlerForTesting();
        return;
    }
    QApplication::beep();
    const QString text = L10n::tr(L10nKey::clipboardOrderedSelectionChanged);
    m_hint->setText(text);
    m_hint->setStyleSheet(QStringLiteral("color: #ff9500;"));
    showReceipt(text, invalidationReceiptSeconds);
}

void ClipboardHistoryWindow::updateChordHint()
{
    m_hint->setStyleSheet({});
    m_hint->setText(m_chordActive ? L10n::tr(L10nKey::clipboardChordSelectionFormat, static_cast<int>(m_orderedIDs.size()))
                                  : L10n::tr(L10nKey::clipboardChordHint));
}

void ClipboardHistoryWindow::resetChordState(bool clearSelection)
{
    const QSet<QString> picked(m_orderedIDs.cbegin(), m_orderedIDs.cend());
    m_commandReleasePoll.stop();
    m_chordActive = false;
    m_commandReleaseDeferredDuringClick = false;
    m_orderedIDs.clear();
    if (clearSelection) {
        m_synchronizingSelection = true;
        m_list->clearSelection();
        m_synchronizingSelection = false;
    }
    reloadOrderedSelectionBadges(picked);
    updateChordHint();
}

void ClipboardHistoryWindow::startCommandReleasePollIfNeeded()
{
    if (m_commandReleasePoll.isActive() || !m_chordActive || !isVisible())
        return;
    m_commandReleasePoll.start();
}

void ClipboardHistoryWindow::installFlagsChangedMonitor()
{
    removeFlagsChangedMonitor();
    m_commandWasPressed = commandKeyDown();
    m_controlWatch->install();
    // Activated again mid-chord (the first activation can arrive late): the release still counts.
    startCommandReleasePollIfNeeded();
}

void ClipboardHistoryWindow::removeFlagsChangedMonitor()
{
    m_controlWatch->remove();
    m_commandReleasePoll.stop();
    m_commandWasPressed = false;
}

void ClipboardHistoryWindow::finishChordIfNeeded(bool allowInactiveWindow)
{
    if (!m_chordActive)
        return;
    if (m_trackingCommandClick) {
        m_commandReleaseDeferredDuringClick = true;
        return;
    }
    if (!allowInactiveWindow && !isWindowReadyForOrderedPaste()) {
        resetChordState(true);
        return;
    }
    const ClipboardEntryList entries = orderedSelectedEntries();
    const bool complete = entries.size() == m_orderedIDs.size();
    resetChordState(true);
    if (!complete)
        reportOrderedSelectionInvalidation();
    else if (!entries.isEmpty())
        copyBackMultiple(entries);
}

void ClipboardHistoryWindow::beginCommandClickTracking()
{
    m_trackingCommandClick = true;
    m_commandReleasePoll.stop();
}

void ClipboardHistoryWindow::endCommandClickTracking(std::optional<bool> commandPressed, bool allowInactiveWindow)
{
    m_trackingCommandClick = false;
    const bool down = commandPressed.value_or(commandKeyDown());
    const bool deferred = m_commandReleaseDeferredDuringClick;
    m_commandReleaseDeferredDuringClick = false;
    m_commandWasPressed = down;
    if (!m_chordActive)
        return;
    if (!allowInactiveWindow && !isWindowReadyForOrderedPaste()) {
        resetChordState(true);
        return;
    }
    if (down && !deferred)
        startCommandReleasePollIfNeeded();
    else
        finishChordIfNeeded(allowInactiveWindow);
}

// --- Copying back and pasting ---

void ClipboardHistoryWindow::rowClicked(int row, Qt::KeyboardModifiers modifiers)
{
    if (!m_model->hasRow(row) || (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;
    if (m_chordActive || !m_orderedIDs.isEmpty())
        resetChordState(true);
    copyBackAndReturnFocus(m_model->entry(row));
}

bool ClipboardHistoryWindow::pasteSelectedRows()
{
    if (m_chordActive) {
        const ClipboardEntryList entries = orderedSelectedEntries();
        const bool complete = entries.size() == m_orderedIDs.size();
        resetChordState(true);
        if (!complete)
            reportOrderedSelectionInvalidation();
        else if (!entries.isEmpty())
            copyBackMultiple(entries);
        return true;
    }
    QList<int> rows = selectedRows();
    if (rows.isEmpty() && !m_model->rows().isEmpty())
        rows = {0};
    if (rows.isEmpty())
        return false;
    ClipboardEntryList entries;
    for (int row : std::as_const(rows))
        entries.append(m_model->entry(row));
    copyBackMultiple(entries);
    return true;
}

void ClipboardHistoryWindow::copyBackSelectedOrFirst()
{
    if (m_chordActive || !selectedRows().isEmpty()) {
        pasteSelectedRows();
        return;
    }
    if (!m_model->rows().isEmpty())
        copyBackAndReturnFocus(m_model->entry(0));
}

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

std::function<bool()> ClipboardHistoryWindow::commitTest()
{
    QPointer<ClipboardHistoryWindow> self(this);
    return [self, presentation = m_presentationID, source = m_source] {
        return self && self->m_presentationID == presentation && self->isVisible() && self->m_source == source;
    };
}

std::function<void()> ClipboardHistoryWindow::beforeFocusReturn()
{
    QPointer<ClipboardHistoryWindow> self(this);
    return [self] {
        if (!self)
            return;
        self->m_previews->closePreview();
        self->hide();
    };
}

void ClipboardHistoryWindow::showCopyFailure(const QString& text)
{
    QApplication::beep();
    showReceipt(text, copyFailureReceiptSeconds);
}

void ClipboardHistoryWindow::copyBackAndReturnFocus(const ClipboardEntry& entry)
{
    if (entryActivationHandlerForTesting) {
        entryActivationHandlerForTesting(entry);
        return;
    }
    QPointer<ClipboardHistoryWindow> self(this);
    const std::optional<AutoPasteTarget> target = m_source;
    m_monitor.copyBack(entry, commitTest(), [self, target](ClipboardCopyBackResult result) {
        if (!self)
            return;
        switch (result) {
        case ClipboardCopyBackResult::success:
            self->returnFocusAfterCopy(target);
            return;
        case ClipboardCopyBackResult::failed:
            self->showCopyFailure(L10n::tr(L10nKey::clipboardCopyFailed));
            return;
        case ClipboardCopyBackResult::superseded:
            self->showCopyFailure(L10n::tr(L10nKey::clipboardCopySuperseded));
            return;
        }
    });
}

void ClipboardHistoryWindow::returnFocusAfterCopy(const std::optional<AutoPasteTarget>& target)
{
    m_coordinator.handleClickAfterCopy(target, beforeFocusReturn());
}

void ClipboardHistoryWindow::copyBackMultiple(const ClipboardEntryList& entries)
{
    if (entries.isEmpty())
        return;
    if (entries.size() == 1) {
        copyBackAndReturnFocus(entries.first());
        return;
    }
    if (entriesActivationHandlerForTesting) {
        entriesActivationHandlerForTesting(entries);
        return;
    }
    const std::optional<AutoPasteTarget> target = m_source;
    const bool allFiles = std::all_of(entries.cbegin(), entries.cend(),
        [](const ClipboardEntry& entry) { return entry.kind == ClipboardItemKind::fileURL; });
    if (ClipboardMonitor::combinedTextForBatch(entries) || allFiles) {
        QPointer<ClipboardHistoryWindow> self(this);
        m_monitor.copyBack(entries, commitTest(), [self, target](ClipboardCopyBackResult result) {
            if (!self)
                return;
            if (result == ClipboardCopyBackResult::success)
                self->returnFocusAfterCopy(target);
            else
                self->showCopyFailure(L10n::tr(result == ClipboardCopyBackResult::failed ? L10nKey::clipboardCopyFailed
                                                                                          : L10nKey::clipboardCopySuperseded));
        });
        return;
    }
    QPointer<ClipboardMonitor> monitor(&m_monitor);
    m_coordinator.pasteSequence(entries, target, beforeFocusReturn(),
        [monitor](const ClipboardEntry& entry, ClipboardCopyBack::ShouldCommit shouldCommit, ClipboardCopyBack::Completion completion) {
            if (!monitor) {
                completion(ClipboardCopyBackResult::failed);
                return;
            }
            monitor->copyBack(entry, std::move(shouldCommit), std::move(completion));
        });
}

// --- Keys, focus and closing ---

bool ClipboardHistoryWindow::handlePanelKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & chordModifiers;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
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
            pinSelectedRowToScreen();
            return true;
        }
        return false;
    }
    if (modifiers == Qt::ControlModifier) {
        if (key >= Qt::Key_1 && key <= Qt::Key_9) {
            if (!event->isAutoRepeat())
                toggleOrderedSelection(key - Qt::Key_1);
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
            return true;
        }
        return false;
    }
    return modifiers == Qt::NoModifier && key == Qt::Key_Space && handlePreviewToggle();
}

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
        if (handlePanelKey(key) || (watched == m_search && handleSearchKey(key)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ClipboardHistoryWindow::controlKeyChanged(bool down)
{
    if (!down && (m_commandWasPressed || m_chordActive))
        finishChordIfNeeded(false);
    m_commandWasPressed = down;
}

bool ClipboardHistoryWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        installFlagsChangedMonitor();
    } else if (event->type() == QEvent::WindowDeactivate) {
        removeFlagsChangedMonitor();
        resetChordState(true);
    }
    return QWidget::event(event);
}

void ClipboardHistoryWindow::closeEvent(QCloseEvent* event)
{
    removeFlagsChangedMonitor();
    resetChordState(true);
    m_previews->closePreview();
    QWidget::closeEvent(event);
    emit dismissed();
}

} // namespace quorvel
