/*
 * Turns the text of a search field into result rows and lets the user pick and run one. New text,
 * a finished application scan or a language change leads to recomputeResults, which has
 * PanelSearchResults work on the shared PanelState and then refreshes the model, the table's
 * selection, the status and the calculator row from that state. Keys are caught by an event filter
 * on the field and act on the state first, the table following; a click on a row goes from the
 * table into the state. Running a row only emits a signal for the owner to act on.
 */
#include "app/panel/PanelSearchPane.h"

#include "app/panel/ActionIcon.h"
#include "app/panel/ActionIconSymbols.h"
#include "app/panel/PanelCalculatorRow.h"
#include "app/panel/PanelResultListModel.h"
#include "app/panel/PanelResultRowView.h"
#include "app/panel/PanelScrollBar.h"
#include "app/panel/PanelSearchPalette.h"
#include "core/l10n/L10n.h"
#include "core/panel/AppCatalog.h"
#include "core/panel/PanelSearchResults.h"
#include "core/panel/PanelState.h"
#include "core/panel/SearchNumberKeyRouter.h"
#include "core/settings/PreferenceStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvel {

namespace {

QLineEdit* makeSearchField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("QuorvelSearchField"));
    field->setAccessibleName(QStringLiteral("QuorvelSearchField"));
    QFont font = field->font();
    font.setPointSizeF(13);
    field->setFont(font);
    field->setMinimumHeight(32);
    const QIcon magnifier = QIcon::hasThemeIcon(QStringLiteral("system-search-symbolic"))
        ? QIcon::fromTheme(QStringLiteral("system-search-symbolic"))
        : QIcon(ActionIconSymbol::bundledPath(QStringLiteral("search")));
    // The tint and the pixel ratio are baked into the pixmap here, from the field's palette at
    // creation.
    field->addAction(QIcon(ActionIcon::tintedPixmap(magnifier, QSize(16, 16), field->devicePixelRatioF(),
                         PanelSearchPalette::secondaryText(field->palette()))),
        QLineEdit::LeadingPosition);
    return field;
}

QTableView* makeResultsTable(QWidget* parent)
{
    auto* table = new QTableView(parent);
    table->setObjectName(QStringLiteral("QuorvelActionTable"));
    table->setAccessibleName(QStringLiteral("QuorvelActionTable"));
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With Fixed resizing this default is the height of each row, so it has to agree with what the
    // row delegate paints.
    table->verticalHeader()->setDefaultSectionSize(PanelResultRowView::rowHeight);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table is passed as parent because the bar walks up its parents to find the list whose
    // palette it uses; the table also takes ownership of the bar and drops its former one.
    table->setVerticalScrollBar(new PanelScrollBar(table));
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setWordWrap(false);
    table->setFrameShape(QFrame::NoFrame);
    // The keyboard stays in the search field; clicks still select and run rows.
    table->setFocusPolicy(Qt::NoFocus);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    // Rows draw their own rounded selection; the style's square one stays out.
    palette.setColor(QPalette::Highlight, Qt::transparent);
    table->setPalette(palette);
    table->viewport()->setAutoFillBackground(false);
    return table;
}

} // namespace

// The calculator row gets a callback rather than a value, so a later setReduceMotion takes effect.
// The callback reads m_reduceMotion, which is declared after m_calculatorRow and so has no value
// yet while the row is being constructed.
PanelSearchPane::PanelSearchPane(PanelState& state, AppIndexLoader::Scan scanApplications,
    AppIndexLoader::Stamp applicationsStamp, PreferenceStore* preferences, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_preferences(preferences)
    , m_appIndex(std::move(scanApplications), std::move(applicationsStamp))
    , m_recentLaunches(preferences ? RecentAppLaunches::load(*preferences) : RecentAppLaunches())
    , m_searchField(makeSearchField(this))
    , m_calculatorRow(new PanelCalculatorRow([this] { return m_reduceMotion; }, this))
    , m_table(makeResultsTable(this))
    , m_model(new PanelResultListModel(state, this))
{
    m_table->setModel(m_model);
    auto* rows = new PanelResultRowView(m_table);
    // Taken from the pane's own palette: the table's Highlight was made transparent above and
    // would leave the selected row without a fill.
    rows->accent = palette().color(QPalette::Highlight);
    // The view does not take ownership of a delegate; the table as its parent deletes it.
    m_table->setItemDelegate(rows);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchField);
    layout->addSpacing(10);
    layout->addWidget(m_calculatorRow);
    layout->addSpacing(6);
    layout->addWidget(m_table, 1);

    m_searchField->installEventFilter(this);
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { synchronize(); });
    // setModel gives the table a new selection model, so this connection has to come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableSelectionChanged(); });
    connect(m_table, &QTableView::doubleClicked, this,
        [this](const QModelIndex& index) { tableDoubleClicked(index); });
    // A scan that finishes while the user types adds the applications to the open results.
    connect(&m_appIndex, &AppIndexLoader::indexChanged, this, [this] {
        if (m_editing)
            recomputeResults();
    });

    refreshLocalizedTexts();
    reloadResults();
}

PanelSearchPane::~PanelSearchPane() = default;

AppIndexLoader::Scan PanelSearchPane::desktopApplicationsScan()
{
    // The environment is built when the scan runs, not captured here, so a rebuild after a
    // language change reads the new L10n::current().
    return [] {
        return AppCatalog::installedApps(
            AppCatalog::Environment::fromProcess(QProcessEnvironment::systemEnvironment(), L10n::current()));
    };
}

AppIndexLoader::Stamp PanelSearchPane::desktopApplicationsStamp()
{
    return [] {
        return AppCatalog::entriesStamp(
            AppCatalog::Environment::fromProcess(QProcessEnvironment::systemEnvironment(), L10n::current()));
    };
}

void PanelSearchPane::resetForShow()
{
    m_editing = false;
    {
        // Unblocked, clearing the field would run synchronize and recompute the rows in the middle
        // of the reset, before the calculator session is gone.
        const QSignalBlocker blocker(m_searchField);
        m_searchField->clear();
    }
    m_state.resetCalculatorSession();
    m_state.updateQuery(QString(), {}, {}, std::nullopt);
    reloadResults();
}

void PanelSearchPane::enterSearchMode(const QString& prefill)
{
    // Set before the focus moves, because the event filter reports a FocusIn only while m_editing
    // is true.
    m_editing = true;
    {
        const QSignalBlocker blocker(m_searchField);
        m_searchField->setText(prefill);
    }
    m_searchField->setFocus(Qt::OtherFocusReason);
    // Emitted here as well because a field that already has the keyboard gets no FocusIn. When it
    // does get one, the signal comes twice for one entry, so receivers have to accept repeats.
    emit searchEditingBegan();
    m_state.setStatus(QString());
    publishStatus();
    m_searchField->setCursorPosition(int(prefill.size()));
    // Called directly, since synchronize would skip the rebuild when the prefill equals the
    // state's query, although the application index or the copied number may have changed.
    recomputeResults();
}

void PanelSearchPane::leaveSearchModeAfterAction()
{
    // Outside search mode nothing is emitted, so a second call does not report the end of editing
    // again.
    if (!m_editing)
        return;
    m_editing = false;
    m_searchField->clearFocus();
    emit searchEditingEnded();
}

void PanelSearchPane::recomputeResults()
{
    // Holding the shared pointer keeps the index alive until recompute returns. It is null before
    // the first scan has finished.
    const std::shared_ptr<const AppSearchIndex> index = m_appIndex.index();
    const std::optional<double> clipboardNumber = m_sources ? m_sources->freshlyCopiedNumber() : std::nullopt;
    PanelSearchResults::recompute(
        m_state, m_searchField->text(), index.get(), m_recentLaunches, clipboardNumber);
    // The model takes the new rows first, because selectCurrentRow builds its index from the
    // model.
    m_model->reload();
    selectCurrentRow();
    publishStatus();
    updateCalculatorRow();
    emit queryChanged(m_state.query);
}

void PanelSearchPane::synchronize()
{
    // The key handlers call this before they act, so a row is picked from rows that belong to the
    // text now in the field.
    if (m_searchField->text() != m_state.query)
        recomputeResults();
}

void PanelSearchPane::moveSelection(int delta)
{
    m_state.moveSelection(delta);
    selectCurrentRow();
}

void PanelSearchPane::selectCurrentRow()
{
    // While this is set tableSelectionChanged ignores the table's signals; otherwise a selection
    // made here would count as the user's navigation. The guard restores the former value on the
    // early return too.
    const QScopedValueRollback guard(m_selectingProgrammatically, true);
    if (m_state.filteredBindings.isEmpty()) {
        m_table->clearSelection();
        return;
    }
    const QModelIndex row = m_model->index(m_state.selectedIndex, 0);
    m_table->selectionModel()->setCurrentIndex(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(row);
}

void PanelSearchPane::updateCalculatorRow()
{
    m_calculatorRow->showResult(m_state.calculatorResult);
}

void PanelSearchPane::reloadResults()
{
    // Shows what the state already holds: the query is not computed again and queryChanged is not
    // emitted.
    m_model->reload();
    selectCurrentRow();
    publishStatus();
    updateCalculatorRow();
}

void PanelSearchPane::runSelection()
{
    if (!m_state.userDidNavigate && copyCalculatorResultIfPresent())
        return;
    if (const std::optional<ActionBinding> selected = m_state.selectedBinding()) {
        emit bindingRunRequested(*selected);
        return;
    }
    // An answer gets this far only when the user has navigated but no row is selected.
    if (copyCalculatorResultIfPresent())
        return;
    m_state.setStatus(L10n::tr(L10nKey::panelNoActionSelected));
    publishStatus();
}

bool PanelSearchPane::copyCalculatorResultIfPresent()
{
    if (!m_state.calculatorResult)
        return false;
    // Copied out before the commit, which changes the state that holds the result, because the
    // signal still needs the text.
    const QString copyText = m_state.calculatorResult->copyText;
    QApplication::clipboard()->setText(copyText);
    m_state.commitCalculatorResult();
    emit calculatorAnswerCopied(copyText);
    return true;
}

bool PanelSearchPane::runSearchResult(int index)
{
    if (index < 0 || index >= m_state.filteredBindings.size()) {
        QApplication::beep();
        return false;
    }
    // moveSelection takes a step, not a target: from row 2 to row 5 the step is 3.
    m_state.moveSelection(index - m_state.selectedIndex);
    selectCurrentRow();
    // A copy, so the binding stays valid if a receiver rebuilds the rows while handling the
    // signal.
    const ActionBinding binding = m_state.filteredBindings[index];
    emit bindingRunRequested(binding);
    return true;
}

bool PanelSearchPane::handleSearchDigit(int digit)
{
    synchronize();
    QStringList candidates;
    for (const ActionBinding& binding : m_state.filteredBindings)
        candidates += SearchNumberKeyRouter::candidateTexts(binding);
    // The field has not received the digit yet, so its text is still the one before the key press.
    const SearchNumberKeyIntent intent
        = SearchNumberKeyRouter::intent(m_searchField->text(), digit, candidates);
    if (const auto* run = std::get_if<SearchNumberKeyIntent::RunResult>(&intent.value)) {
        // The digit counts as used even when runSearchResult only beeps, so it is not typed into
        // the field as well.
        runSearchResult(run->index);
        return true;
    }
    return false;
}

// Builds the list as handleSearchDigit does, but without synchronizing first, so it describes the
// rows as they stand.
QStringList PanelSearchPane::rowCandidateTexts() const
{
    QStringList candidates;
    for (const ActionBinding& binding : m_state.filteredBindings)
        candidates += SearchNumberKeyRouter::candidateTexts(binding);
    return candidates;
}

bool PanelSearchPane::buildAppIndexIfNeeded()
{
    return m_appIndex.buildIfNeeded();
}

void PanelSearchPane::recordRecentAppLaunchIfNeeded(const ActionBinding& binding)
{
    // Preferences are written only when a launch was really recorded.
    if (!m_recentLaunches.recordLaunchIfApplication(binding, QDateTime::currentDateTimeUtc()))
        return;
    if (m_preferences)
        m_recentLaunches.save(*m_preferences);
}

// The rebuild runs in the background, so the rows made here still use the index at hand;
// indexChanged brings the new names in later if search mode is still on.
void PanelSearchPane::refreshLocalizedTexts()
{
    m_searchField->setPlaceholderText(L10n::tr(L10nKey::panelSearchPlaceholder));
    m_calculatorRow->refreshLocalizedTexts();
    // Application names come in the interface language: scan again once there was a scan.
    if (m_appIndex.index())
        m_appIndex.rebuild();
    // Titles of built-in actions and the recent subtitle follow the language.
    if (m_editing)
        recomputeResults();
    else
        m_model->reload();
}

QString PanelSearchPane::calculatorReceipt(const QString& copyText)
{
    return L10n::tr(L10nKey::calculatorCopiedFormat, copyText);
}

bool PanelSearchPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField) {
        // Returning true keeps the key from the line edit; a key that is not handled goes on and
        // is typed as usual.
        if (event->type() == QEvent::KeyPress && handleFieldKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusIn && m_editing)
            emit searchEditingBegan();
    }
    return QWidget::eventFilter(watched, event);
}

bool PanelSearchPane::handleFieldKey(QKeyEvent* event)
{
    // Keypad digits carry KeypadModifier, so it is removed to let them pick rows like the top
    // row's digits.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        synchronize();
        runSelection();
        return true;
    case Qt::Key_Down:
        synchronize();
        moveSelection(1);
        return true;
    case Qt::Key_Up:
        synchronize();
        moveSelection(-1);
        return true;
    case Qt::Key_Escape:
        emit cancelRequested();
        return true;
    default:
        break;
    }
    // Digits with Shift type their symbol; with Ctrl or Alt they are shortcuts, not row numbers.
    if (held != Qt::NoModifier || event->text().size() != 1 || !event->text().front().isDigit())
        return false;
    const int digit = event->text().front().digitValue();
    // 0 fails the range check and is typed as text, as is a digit that the router does not turn
    // into a row.
    return digit >= 1 && digit <= 9 && handleSearchDigit(digit);
}

void PanelSearchPane::tableSelectionChanged()
{
    if (m_selectingProgrammatically)
        return;
    // An emptied selection leaves the state's index as it was. Otherwise the step is the
    // difference: a click on row 4 with row 1 selected moves by 3.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // A click counts as navigation: Return then runs the row instead of copying an answer.
    m_state.moveSelection(rows.front().row() - m_state.selectedIndex);
}

void PanelSearchPane::tableDoubleClicked(const QModelIndex& index)
{
    const ActionBinding* binding = m_model->bindingAt(index.row());
    // Without a binding for the row, a double click does what Return does.
    if (!binding) {
        runSelection();
        return;
    }
    emit bindingRunRequested(*binding);
}

void PanelSearchPane::publishStatus()
{
    emit statusChanged(m_state.statusMessage);
}

} // namespace quorvel
