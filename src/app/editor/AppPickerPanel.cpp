/*
 * Lets the user pick installed applications, add links and confirm both as one result.
 * Applications flow from loadApps() through applyLoadedApps() into m_allApps, and applyFilter()
 * derives m_filtered and the visible rows from them; row numbers refer to m_filtered. Links gather
 * separately in m_pendingLinks. Binding and double-clicking meet in finishCombined(), which checks
 * that the applications still exist, and each way of answering ends in finish(), which closes the
 * sheet and calls the completion once.
 */
#include "app/editor/AppPickerPanel.h"

#include "app/editor/AppCatalogScans.h"
#include "app/editor/PickerList.h"
#include "app/views/DarkAppearanceColours.h"
#include "app/views/MenuText.h"
#include "app/views/ProductAppearance.h"
#include "app/views/SolidSurfaceView.h"
#include "app/views/WrappedToolTip.h"
#include "core/actions/LauncherPath.h"
#include "core/bindings/BindingImportValidationError.h"
#include "core/editor/BindableURLCheck.h"
#include "core/editor/KeyGridBindingDraft.h"
#include "core/l10n/L10n.h"
#include "core/panel/AppCatalog.h"
#include "core/panel/InstalledAppCatalogCache.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace quorvel {
namespace {

// Makes the layout reserve the widget's space while it is hidden, so showing it does not shift the
// rows around it. sizePolicy() returns a copy, hence the write back.
void keepRowWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// An icon given as an absolute path is loaded from that file; anything else is looked up as a
// theme name, with the generic executable icon standing in when the theme lacks it.
QIcon appIcon(const InstalledApp& app)
{
    if (app.icon.startsWith(u'/'))
        return QIcon(app.icon);
    return QIcon::fromTheme(app.icon, QIcon::fromTheme(QStringLiteral("application-x-executable")));
}

} // namespace

// An empty `appLoader` selects the default scan. m_lifetime carries no data: scans hold a weak
// reference to it, which expires with the panel, so a queued scan nobody waits for is skipped.
AppPickerPanel::AppPickerPanel(AppCatalogScans& scans, AppLoader appLoader)
    : PickerSheetWindow(QStringLiteral("AppPicker"), L10n::tr(L10nKey::appPickerTitle), QSize(380, 520),
        L10n::tr(L10nKey::appPickerSearchPlaceholder))
    , m_scans(&scans)
    , m_appLoader(appLoader ? std::move(appLoader) : defaultAppLoader())
    , m_lifetime(std::make_shared<int>(0))
    , m_loadingIndicator(new QProgressBar(list()))
    , m_loadingLabel(makeSecondaryLabel(L10n::tr(L10nKey::appPickerLoading), list()))
    , m_linkField(new QLineEdit(surface()))
    , m_addLinkButton(
          new QPushButton(MenuText::literal(L10n::tr(L10nKey::appPickerAddLinkButton)), surface()))
    , m_linksSummary(makeSecondaryLabel({}, surface()))
    , m_clearLinksButton(
          new QPushButton(MenuText::literal(L10n::tr(L10nKey::appPickerClearLinks)), surface()))
    , m_hintLabel(makeSecondaryLabel(L10n::tr(L10nKey::appPickerMultiHint), surface()))
    , m_manualAddButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::appPickerManualAdd)), surface()))
    , m_cancelButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::commonCancel)), surface()))
    , m_bindButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::appPickerBindButton)), surface()))
{
    // The summary's tip lists every link, however many were pasted.
    WrappedToolTip::install(m_linksSummary);
    // Needed before layOutUI(), which only places the widgets, and before showLoading(false),
    // which hides the spinner explicitly because Qt would otherwise show it along with its parent.
    configureUI();
    layOutUI();
    showLoading(false);
}

AppPickerPanel::~AppPickerPanel() = default;

AppPickerPanel::AppLoader AppPickerPanel::defaultAppLoader()
{
    // Read on the main thread, so a scan started later names applications in the language the
    // picker was opened in.
    const AppCatalog::Environment environment
        = AppCatalog::Environment::fromProcess(QProcessEnvironment::systemEnvironment(), L10n::current());
    return [environment] { return AppCatalog::installedApps(environment); };
}

void AppPickerPanel::configureUI()
{
    list()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // An empty range makes the bar a busy indicator without a percentage, as the length of a scan
    // is unknown.
    m_loadingIndicator->setRange(0, 0);
    m_loadingIndicator->setTextVisible(false);
    m_loadingIndicator->setFixedSize(72, 6);

    m_linkField->setObjectName(QStringLiteral("AppPickerLinkField"));
    m_linkField->setPlaceholderText(L10n::tr(L10nKey::appPickerAddLinkPlaceholder));
    m_linkField->installEventFilter(this);
    connect(m_addLinkButton, &QPushButton::clicked, this, &AppPickerPanel::addLinkTapped);
    // In a dialog an auto-default button takes over Return while it has the focus; turning this
    // off here and on the other buttons leaves Return to the bind button.
    m_addLinkButton->setAutoDefault(false);

    m_linksSummary->setMinimumWidth(0);
    // With its size hint ignored, a long summary cannot widen the sheet, and changing the text
    // while handling a resize does not alter the width again.
    m_linksSummary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Must follow setSizePolicy() above, which installs a new policy without the flag that keeps
    // the space.
    keepRowWhenHidden(m_linksSummary);
    m_linksSummary->installEventFilter(this);
    m_linksSummary->hide();
    connect(m_clearLinksButton, &QPushButton::clicked, this, [this] {
        m_pendingLinks.clear();
        refreshLinksSummary();
    });
    m_clearLinksButton->setAutoDefault(false);
    keepRowWhenHidden(m_clearLinksButton);
    m_clearLinksButton->hide();

    m_hintLabel->setWordWrap(true);

    connect(m_manualAddButton, &QPushButton::clicked, this, [this] { finish(Result::manual()); });
    m_manualAddButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { finish(Result::cancel()); });
    m_cancelButton->setAutoDefault(false);
    connect(m_bindButton, &QPushButton::clicked, this, &AppPickerPanel::confirmSelection);
    m_bindButton->setDefault(true);
}

void AppPickerPanel::layOutUI()
{
    // The spinner and its caption float over the middle of the list.
    auto* loading = new QVBoxLayout(list());
    loading->addStretch(1);
    loading->addWidget(m_loadingIndicator, 0, Qt::AlignHCenter);
    loading->addSpacing(8);
    loading->addWidget(m_loadingLabel, 0, Qt::AlignHCenter);
    loading->addStretch(1);
    // The extra 20 pixels below are shared out by the two equal stretches, which lifts the spinner
    // and caption about 10 pixels above the true middle.
    loading->addSpacing(20);

    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(8);
    linkRow->addWidget(m_linkField, 1);
    linkRow->addWidget(m_addLinkButton);

    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(8);
    summaryRow->addWidget(m_linksSummary, 1);
    summaryRow->addWidget(m_clearLinksButton);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_manualAddButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_bindButton);

    auto* layout = new QVBoxLayout(surface());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(searchField());
    layout->addSpacing(12);
    layout->addWidget(list(), 1);
    layout->addSpacing(10);
    layout->addLayout(linkRow);
    layout->addSpacing(6);
    layout->addLayout(summaryRow);
    layout->addSpacing(8);
    layout->addWidget(m_hintLabel);
    layout->addSpacing(10);
    layout->addLayout(buttons);
}

void AppPickerPanel::present(QWidget* over, Completion completion)
{
    // Set before anything is shown, because finish() ignores a choice made without a completion.
    m_completion = std::move(completion);
    // Runs before the sheet is attached: with a cached list the rows are filled in at once, so the
    // sheet does not open empty.
    loadApps(false);
    attachSheet(over);
    searchField()->setFocus(Qt::OtherFocusReason);
}

bool AppPickerPanel::isLoading() const
{
    // Asks for the explicit hidden state and not isVisible(), which would be false during a scan
    // whenever the sheet itself is not on screen.
    return !m_loadingIndicator->isHidden();
}

void AppPickerPanel::showLoading(bool loading)
{
    m_loadingIndicator->setVisible(loading);
    m_loadingLabel->setVisible(loading);
}

// With a cached list, rows appear at once without an index, and a second pass follows when the
// index is built. Without one, or with `bypassCache`, the spinner shows and the loader runs. Rows
// already listed stay until the new result arrives.
void AppPickerPanel::loadApps(bool bypassCache)
{
    // Each request takes the next number: if request 2 starts while 1 is running, the result of 1
    // finds m_loadGeneration at 2 and is dropped, even when it comes in last.
    const quint64 generation = ++m_loadGeneration;
    std::optional<InstalledAppList> cached;
    if (!bypassCache && m_scans)
        cached = m_scans->cache().snapshot();
    if (cached)
        applyLoadedApps(*cached, nullptr);
    else
        showLoading(true);

    // The scan (on a cold cache) and the search index are built off the main thread; a result
    // for an older request is dropped.
    if (!m_scans)
        return;
    m_scans->load(
        m_appLoader, std::move(cached), m_lifetime, this, [this, generation](AppCatalogScans::Loaded loaded) {
            if (m_loadGeneration == generation)
                applyLoadedApps(std::move(loaded.apps), std::move(loaded.index));
        });
}

// Runs once or twice per load, so appsShown may be emitted twice. A null index is allowed:
// filtering then goes by name alone. The current query is applied again, so text typed during the
// scan takes effect on the new list.
void AppPickerPanel::applyLoadedApps(InstalledAppList apps, std::shared_ptr<const AppSearchIndex> index)
{
    m_allApps = std::move(apps);
    m_index = std::move(index);
    showLoading(false);
    applyFilter(searchField()->text());
    emit appsShown();
}

void AppPickerPanel::applyFilter(const QString& query)
{
    // Chosen applications stay chosen while they remain in the list.
    QSet<QString> selectedPaths;
    // Collected by path before m_filtered is cleared, since rows are numbered afresh below and a
    // row number would then mean another application.
    for (const QListWidgetItem* item : list()->selectedItems())
        selectedPaths.insert(m_filtered.value(list()->row(item)).path);

    const QString needle = query.trimmed();
    m_filtered.clear();
    for (qsizetype position = 0; position < m_allApps.size(); ++position) {
        const InstalledApp& app = m_allApps.at(position);
        // An empty query keeps everything. Otherwise a name containing the text is enough,
        // ignoring case, and the index can only add matches to those, never take one away.
        const bool found = needle.isEmpty() || app.name.contains(needle, Qt::CaseInsensitive)
            || (m_index && m_index->score(position, needle) > 0);
        if (found)
            m_filtered.append(app);
    }
    list()->clear();
    for (const InstalledApp& app : std::as_const(m_filtered)) {
        QListWidgetItem* item = list()->addRow(app.name, appIcon(app), false);
        item->setToolTip(app.path);
        if (selectedPaths.contains(app.path))
            item->setSelected(true);
    }
}

// Takes its source from the tooltip and not from the label, whose text may already be cut; a row
// that grows wider again thus gets its words back.
void AppPickerPanel::elideLinksSummary()
{
    // The full text stays in the tooltip; the row shows as much as fits.
    m_linksSummary->setText(m_linksSummary->fontMetrics().elidedText(
        m_linksSummary->toolTip(), Qt::ElideRight, m_linksSummary->contentsRect().width()));
}

bool AppPickerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed: the label still handles its own resize after the text has been
    // fitted.
    if (watched == m_linksSummary && event->type() == QEvent::Resize)
        elideLinksSummary();
    // Return in a link field holding text adds the link; an empty field lets Return bind.
    if (watched == m_linkField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Text of spaces alone counts as empty. Returning true consumes the key, so the same press
        // does not also trigger the bind button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_linkField->text().trimmed().isEmpty()) {
            addLinkTapped();
            return true;
        }
    }
    return PickerSheetWindow::eventFilter(watched, event);
}

// Each refusal returns before the field is cleared, so the typed text stays there to be corrected.
// Links are compared in their normalised form, so the same target entered twice is kept once, and
// the field is cleared for the duplicate as well.
void AppPickerPanel::addLinkTapped()
{
    // A file path would otherwise pass as an https address ("https:///usr/bin").
    const QString typed = m_linkField->text().trimmed();
    const bool isPath = typed.startsWith(u'/') || typed.startsWith(u'~');
    const std::optional<QString> target = KeyGridBindingDraft::normalizedURLValue(typed);
    if (!target) {
        QApplication::beep();
        return;
    }
    // A link the import would refuse is never bound, so an exported configuration reads back.
    std::optional<QString> refusal = BindableURLCheck::refusalReason({ *target });
    // Typed as "/usr/bin", the text may pass both checks above; isPath then supplies the reason
    // itself. A reason already found is kept.
    if (isPath && !refusal)
        refusal = BindingImportValidationError::reason(BindingImportValidationError::TargetProblem::notALink);
    if (refusal) {
        QApplication::beep();
        showHint(*refusal, DarkAppearanceColours::systemRed());
        m_hintShowsLinkRefusal = true;
        return;
    }
    // The general hint returns only if a refused link had replaced it; otherwise adding a link
    // leaves the current hint alone, such as the one about missing applications.
    if (std::exchange(m_hintShowsLinkRefusal, false))
        showHint(L10n::tr(L10nKey::appPickerMultiHint), ProductAppearance::secondaryLabelColour());
    const bool known = std::any_of(m_pendingLinks.cbegin(), m_pendingLinks.cend(),
        [&](const PendingLink& link) { return link.target == *target; });
    m_linkField->clear();
    if (known)
        return;
    // The target itself serves as the display name when no name is returned for it.
    m_pendingLinks.append(
        { *target, KeyGridBindingDraft::linkGroupDisplayNames({ *target }).value(0, *target) });
    refreshLinksSummary();
}

void AppPickerPanel::showHint(const QString& text, const QColor& colour)
{
    m_hintLabel->setText(text);
    QPalette palette = m_hintLabel->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_hintLabel->setPalette(palette);
}

void AppPickerPanel::refreshLinksSummary()
{
    // Clearing the tooltip matters too, because elideLinksSummary() would bring the old text back
    // from it on the next resize.
    if (m_pendingLinks.isEmpty()) {
        m_linksSummary->clear();
        m_linksSummary->setToolTip({});
        m_linksSummary->hide();
        m_clearLinksButton->hide();
        return;
    }
    QStringList names;
    for (const PendingLink& link : std::as_const(m_pendingLinks))
        names.append(link.display);
    const QString summary = L10n::tr(
        L10nKey::appPickerLinksSummaryFormat, int(m_pendingLinks.size()), names.join(QStringLiteral("、")));
    // Has to precede elideLinksSummary(), which reads the tooltip. The accessible name takes the
    // uncut text, so assistive tools do not get the shortened one.
    m_linksSummary->setToolTip(summary);
    elideLinksSummary();
    m_linksSummary->setAccessibleName(summary);
    m_linksSummary->show();
    m_clearLinksButton->show();
}

void AppPickerPanel::confirmSelection()
{
    QList<int> rows;
    for (const QListWidgetItem* item : list()->selectedItems())
        rows.append(list()->row(item));
    // selectedItems() promises no row order; sorting makes the result follow the list as
    // displayed. Choosing row 5 and then row 2 yields 2, 5.
    std::sort(rows.begin(), rows.end());
    InstalledAppList chosen;
    for (int row : std::as_const(rows)) {
        if (row >= 0 && row < m_filtered.size())
            chosen.append(m_filtered.at(row));
    }
    // May be called with no applications at all: pending links alone are enough to bind.
    finishCombined(chosen);
}

// Answers with this row alone, whatever else is selected, though pending links are still added by
// finishCombined().
void AppPickerPanel::rowDoubleClicked(QListWidgetItem* item)
{
    const int row = list()->row(item);
    if (row >= 0 && row < m_filtered.size())
        finishCombined({ m_filtered.at(row) });
}

void AppPickerPanel::finishCombined(const InstalledAppList& apps)
{
    // An application uninstalled while the list was open would bind a key to nothing: say so,
    // drop it and scan again instead of answering.
    QStringList missing;
    for (const InstalledApp& app : apps) {
        if (!QFileInfo::exists(app.path))
            missing.append(app.name);
    }
    // A single missing application holds back the whole answer: nothing is bound, the completion
    // stays unused and the sheet remains open for another choice.
    if (!missing.isEmpty()) {
        showHint(L10n::tr(L10nKey::appPickerAppMissingFormat, missing.join(QStringLiteral("、"))),
            QColor(255, 159, 10));
        m_allApps.removeIf([](const InstalledApp& app) { return !QFileInfo::exists(app.path); });
        applyFilter(searchField()->text());
        // Goes around the cache, whose list may still name the application that has gone; the new
        // scan then stores a fresh one.
        loadApps(true);
        return;
    }
    // The two lists run in parallel, entry for entry, applications first and links after them in
    // the order they were added: two applications and one link give three entries, with the link
    // at index 2.
    QStringList paths;
    QStringList names;
    for (const InstalledApp& app : apps) {
        paths.append(app.path);
        names.append(app.name);
    }
    for (const PendingLink& link : std::as_const(m_pendingLinks)) {
        paths.append(link.target);
        names.append(link.display);
    }
    // With nothing chosen and no links pending, the bind button does nothing and the sheet stays
    // open.
    if (paths.isEmpty())
        return;
    finish(Result::apps(paths, names));
}

// Taking the completion out first means that a second call, for instance one set off by closing
// the sheet, finds none and returns. The sheet ends before the completion runs, so the caller can
// open its next sheet from there.
void AppPickerPanel::finish(Result result)
{
    if (!m_completion)
        return;
    const Completion completion = std::exchange(m_completion, {});
    endSheet();
    completion(std::move(result));
}

} // namespace quorvel
