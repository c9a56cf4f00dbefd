/*
 * Drives the resource window from samples that the service pushes in. A sample enters through
 * receiveSample(), passes the deferral gate and ends in applySnapshot(), which brings rates, quit
 * states, records and the status line up to date, in that order, before the pooled rows are
 * redrawn. Pressing a quit button or having its confirmation open keeps the gate holding, and the
 * end of either may release a held sample. Showing, tab changes and minimising meet in
 * updateSamplingState(), which starts or stops the service to match what is on screen; closing
 * stops it directly.
 */
#include "app/status/MemoryManagementWindowController.h"

#include "app/status/MemoryApplicationRowView.h"
#include "app/views/SystemFont.h"
#include "app/views/WindowPlacement.h"
#include "core/appmemory/ApplicationMemoryService.h"
#include "core/appmemory/MemoryManagementListReconciler.h"
#include "core/l10n/L10n.h"
#include "core/status/SystemStatsFormatter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

QLabel* secondaryLabel(QWidget* parent, int pointSize)
{
    auto* label = new QLabel(parent);
    label->setFont(systemFont(pointSize));
    label->setForegroundRole(QPalette::PlaceholderText);
    // Application names end up in the status line; with Qt's automatic format detection, a name
    // that looks like markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The switch has no default, so a compiler that checks enum switches can point here when a tab is
// added. The nullopt after it covers a value outside the four cases.
std::optional<double> fractionFor(const SystemStatsSnapshot& snapshot, ResourceManagementTab tab)
{
    switch (tab) {
    case ResourceManagementTab::cpu:
        return snapshot.cpu;
    case ResourceManagementTab::memory:
        return snapshot.memory;
    case ResourceManagementTab::gpu:
        return snapshot.gpu;
    case ResourceManagementTab::disk:
        return snapshot.disk;
    }
    return std::nullopt;
}

} // namespace

// The service must not be null, as it is used unchecked here and in the destructor; the other two
// dependencies may be empty functions and are tested before use. The widgets are built before the
// callbacks are set, because a sample writes to the labels and rows.
MemoryManagementWindowController::MemoryManagementWindowController(Dependencies dependencies, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_dependencies(std::move(dependencies))
{
    setObjectName(QStringLiteral("OmbrilMemoryManagementWindow"));
    setWindowTitle(L10n::tr(L10nKey::memoryManagementTitle));
    resize(560, 520);
    setMinimumSize(480, 380);
    configureUI();
    m_terminationObserver.onExit = [this] { m_dependencies.service->refresh(); };
    m_dependencies.service->onSnapshot
        = [self = QPointer(this)](const QList<ApplicationMemoryRecord>& records) {
              if (self)
                  self->receiveSample(records);
          };
}

MemoryManagementWindowController::~MemoryManagementWindowController()
{
    // Detached before stop(), so that nothing delivered while the service winds down reaches a
    // window under destruction. The service itself is declared ahead of the exit watcher and
    // therefore outlives it, which matters as the watcher's callback calls the service.
    m_dependencies.service->onSnapshot = nullptr;
    m_dependencies.service->stop();
}

void MemoryManagementWindowController::configureUI()
{
    m_titleLabel = new QLabel(L10n::tr(L10nKey::memoryManagementTitle), this);
    m_titleLabel->setFont(systemFont(20, QFont::Bold));
    m_tabControl = new QTabBar(this);
    m_tabControl->setObjectName(QStringLiteral("OmbrilMemoryTabs"));
    m_tabControl->setDrawBase(false);
    m_tabControl->setExpanding(false);
    m_tabControl->setUsesScrollButtons(false);
    m_tabControl->setElideMode(Qt::ElideNone);
    // The tabs must follow the integer values of ResourceManagementTab, because int(m_selectedTab)
    // serves as the tab index here and in show().
    for (const L10nKey key : { L10nKey::memoryManagementTabCPU, L10nKey::memoryManagementTabMemory,
             L10nKey::memoryManagementTabGPU, L10nKey::memoryManagementTabDisk })
        m_tabControl->addTab(L10n::tr(key));
    m_tabControl->setCurrentIndex(int(m_selectedTab));
    // Connected after the tabs are filled. Adding the first tab to an empty bar already makes it
    // current and emits currentChanged; tabChanged() would then see CPU instead of the initial
    // memory tab and touch widgets that are still null.
    connect(m_tabControl, &QTabBar::currentChanged, this, &MemoryManagementWindowController::tabChanged);

    m_summaryLabel = secondaryLabel(this, 12);
    m_summaryLabel->setFont(systemFont(12, QFont::Medium));
    m_summaryLabel->setObjectName(QStringLiteral("OmbrilMemorySummary"));
    m_descriptionLabel = secondaryLabel(this, 11);
    m_descriptionLabel->setWordWrap(true);

    auto* rows = new QWidget;
    rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The stretch stays the last item: reloadTable() inserts rows in front of it, and it takes up
    // the spare height so that a short list sits at the top.
    m_rowsLayout->addStretch();
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("OmbrilMemoryApplicationTable"));
    m_scrollView->setWidget(rows);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->viewport()->setAutoFillBackground(false);

    m_statusLabel = secondaryLabel(this, 11);
    m_statusLabel->setObjectName(QStringLiteral("OmbrilMemoryStatus"));
    m_statusLabel->setMinimumHeight(16);
    // Ignoring the width hint keeps a long application name in this line from widening the
    // window's minimum size.
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_overviewStack = new QWidget(this);
    m_overviewStack->setObjectName(QStringLiteral("OmbrilMemoryOverview"));
    m_overviewIcon = new QLabel(m_overviewStack);
    m_overviewIcon->setFixedSize(56, 56);
    m_overviewValueLabel = new QLabel(m_overviewStack);
    m_overviewValueLabel->setFont(systemFont(34, QFont::DemiBold));
    m_overviewValueLabel->setAlignment(Qt::AlignCenter);
    m_overviewActionButton = new QPushButton(m_overviewStack);
    m_overviewActionButton->setObjectName(QStringLiteral("OmbrilMemoryOverviewAction"));
    connect(m_overviewActionButton, &QPushButton::clicked, this,
        &MemoryManagementWindowController::overviewActionClicked);
    auto* overview = new QVBoxLayout(m_overviewStack);
    overview->setSpacing(14);
    overview->setContentsMargins(24, 60, 24, 24);
    overview->addWidget(m_overviewIcon, 0, Qt::AlignHCenter);
    overview->addWidget(m_overviewValueLabel, 0, Qt::AlignHCenter);
    overview->addWidget(m_overviewActionButton, 0, Qt::AlignHCenter);
    overview->addStretch();
    m_overviewStack->hide();

    auto* header = new QHBoxLayout;
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_titleLabel, 1);
    header->addSpacing(12);
    header->addWidget(m_tabControl, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(24, 22, 24, 0);
    texts->setSpacing(0);
    texts->addLayout(header);
    texts->addSpacing(5);
    texts->addWidget(m_summaryLabel);
    texts->addSpacing(9);
    texts->addWidget(m_descriptionLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 14);
    layout->setSpacing(0);
    layout->addLayout(texts);
    layout->addSpacing(14);
    // The rows are inset inside the scroll view, so that when hidden it gives all its room to the
    // overview.
    m_rowsLayout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(m_scrollView, 1);
    layout->addWidget(m_overviewStack, 1);
    layout->addSpacing(10);
    auto* status = new QHBoxLayout;
    status->setContentsMargins(24, 0, 24, 0);
    status->addWidget(m_statusLabel);
    layout->addLayout(status);

    // Has to come last, since it writes to the labels, the scroll area and the overview made
    // above. The window is still hidden, so its call to updateSamplingState() starts nothing.
    applySelectedTabPresentation(false);
}

// Hides QWidget::show(), which is called explicitly below. A window that is already visible or
// minimised keeps its records, quit states and gate, and merely gets the new figures and tab.
void MemoryManagementWindowController::show(
    const std::optional<SystemStatsSnapshot>& systemSnapshot, StatsMetric metric)
{
    latestSystemSnapshot = systemSnapshot;
    m_selectedTab = ResourceManagementTabs::forMetric(metric);
    {
        const QSignalBlocker quiet(m_tabControl);
        m_tabControl->setCurrentIndex(int(m_selectedTab));
    }
    if (!isVisible() && !isMinimized()) {
        // Opening afresh: nothing of an earlier opening is shown or held.
        m_records.clear();
        m_quitTracker.clear();
        m_snapshotGate.reset();
        m_cpuRateTracker = {};
        m_cpuRates.clear();
        m_iconCache.clear();
        m_quitReportedAt = {};
        reloadTable();
        // Remains until the first sample is applied, as nothing called below writes to the status
        // line.
        m_statusLabel->setText(L10n::tr(L10nKey::memoryManagementLoading));
    }
    applySelectedTabPresentation(true);
    // Clears just the minimised flag; a maximised window stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget::show();
    WindowPlacement::centreOnWorkScreen(*this);
    raise();
    activateWindow();
    // For a window that was hidden, the call inside applySelectedTabPresentation() came too early
    // to start sampling, because isVisible() was still false. This one finds it on screen.
    updateSamplingState();
}

void MemoryManagementWindowController::tabChanged(int index)
{
    const std::optional<ResourceManagementTab> tab = ResourceManagementTabs::fromIndex(index);
    if (!tab || *tab == m_selectedTab)
        return;
    m_selectedTab = *tab;
    applySelectedTabPresentation(true);
}

// Sorting happens when the user picks a tab or the window is shown, not when a sample arrives:
// applySnapshot() goes straight to reloadTable(), so rows don't jump about under the pointer. On
// the GPU and disk tabs the records keep the order they had.
void MemoryManagementWindowController::applySelectedTabPresentation(bool sortRows)
{
    const bool lists = ResourceManagementTabs::listsApplications(m_selectedTab);
    if (sortRows && m_selectedTab == ResourceManagementTab::cpu) {
        // An application without a rate counts as -1 and so falls below an idle one: rates of
        // none, 0.0 and 12.5 come out as 12.5, 0.0, none. The stable sort leaves equal rates in
        // their previous order.
        std::stable_sort(m_records.begin(), m_records.end(), [this](const auto& a, const auto& b) {
            return m_cpuRates.value(a.bundlePath, -1.0) > m_cpuRates.value(b.bundlePath, -1.0);
        });
    } else if (sortRows && m_selectedTab == ResourceManagementTab::memory) {
        // An unknown footprint counts as 0 here, although metricText() shows it as unknown.
        std::stable_sort(m_records.begin(), m_records.end(), [](const auto& a, const auto& b) {
            return a.physicalFootprintBytes.value_or(0) > b.physicalFootprintBytes.value_or(0);
        });
    }
    m_scrollView->setVisible(lists);
    m_statusLabel->setVisible(lists);
    m_overviewStack->setVisible(!lists);
    // Indexed by the tab's integer value, so the entries must keep the order of the enum, and a
    // further tab needs its own entry.
    static constexpr L10nKey descriptions[]
        = { L10nKey::memoryManagementCPUDescription, L10nKey::memoryManagementDescription,
              L10nKey::memoryManagementGPUDescription, L10nKey::memoryManagementDiskDescription };
    m_descriptionLabel->setText(L10n::tr(descriptions[int(m_selectedTab)]));
    if (!lists) {
        const bool gpu = m_selectedTab == ResourceManagementTab::gpu;
        const QIcon icon = gpu ? QIcon::fromTheme(QStringLiteral("utilities-system-monitor"),
                               style()->standardIcon(QStyle::SP_ComputerIcon))
                               : QIcon::fromTheme(QStringLiteral("drive-harddisk"),
                                   style()->standardIcon(QStyle::SP_DriveHDIcon));
        // Themes often ship only small sizes of these icons.
        m_overviewIcon->setPixmap(
            icon.pixmap(56, 56).scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_overviewIcon->setAccessibleName(
            L10n::tr(gpu ? L10nKey::memoryManagementTabGPU : L10nKey::memoryManagementTabDisk));
        m_overviewActionButton->setText(L10n::tr(gpu ? L10nKey::memoryManagementOpenActivityMonitor
                                                     : L10nKey::memoryManagementOpenStorageSettings));
    }
    updateSummary();
    reloadTable();
    // Moving between CPU and memory leaves sampling running; moving to GPU or disk stops it.
    updateSamplingState();
}

// Reads latestSystemSnapshot afresh, so whoever assigns that public member calls this to bring it
// on screen. Without a snapshot or a figure for the tab, the text for unknown takes the place of
// the percentage.
void MemoryManagementWindowController::updateSummary()
{
    const std::optional<double> fraction
        = latestSystemSnapshot ? fractionFor(*latestSystemSnapshot, m_selectedTab) : std::nullopt;
    const QString value = fraction ? SystemStatsFormatter::percentLabel(*fraction)
                                   : L10n::tr(L10nKey::memoryManagementUnknown);
    const int count = int(m_records.size());
    switch (m_selectedTab) {
    case ResourceManagementTab::cpu:
        m_summaryLabel->setText(L10n::tr(L10nKey::memoryManagementCPUSummaryFormat, value, count));
        break;
    case ResourceManagementTab::memory:
        m_summaryLabel->setText(L10n::tr(L10nKey::memoryManagementSummaryFormat, value, count));
        break;
    case ResourceManagementTab::gpu:
        m_summaryLabel->setText(L10n::tr(L10nKey::memoryManagementGPUSummaryFormat, value));
        m_overviewValueLabel->setText(value);
        break;
    case ResourceManagementTab::disk:
        m_summaryLabel->setText(L10n::tr(L10nKey::memoryManagementDiskSummaryFormat, value));
        m_overviewValueLabel->setText(value);
        break;
    }
}

// Compares the wanted state with the current one, so it can be called after any change without
// starting or stopping the service twice.
void MemoryManagementWindowController::updateSamplingState()
{
    const bool onScreen = isVisible() && !isMinimized();
    // Reported before the tab is looked at: the window counts as visible on the GPU and disk tabs
    // too, where no applications are sampled.
    reportVisibility(onScreen);
    const bool wanted = onScreen && ResourceManagementTabs::listsApplications(m_selectedTab);
    if (wanted == m_samplingActive)
        return;
    if (!wanted) {
        stopSampling();
        return;
    }
    // Set ahead of start(), because applySnapshot() watches processes only while this is true, and
    // that must hold even for a sample delivered from within start().
    m_samplingActive = true;
    m_dependencies.service->start();
}

void MemoryManagementWindowController::stopSampling()
{
    if (!m_samplingActive)
        return;
    m_samplingActive = false;
    m_dependencies.service->stop();
    // With the watches gone, an application that ends no longer asks the stopped service for a
    // refresh.
    m_terminationObserver.clear();
}

void MemoryManagementWindowController::reportVisibility(bool visible)
{
    if (visible == m_resourceWindowVisible)
        return;
    m_resourceWindowVisible = visible;
    emit resourceVisibilityChanged(visible);
}

void MemoryManagementWindowController::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Must precede stopSampling(). Rejecting emits finished, which ends the deferral and may apply
    // a held sample; as sampling is still on, that sets new watches, and stopSampling() then
    // clears them.
    if (m_confirmation)
        m_confirmation->reject();
    // Called directly rather than through updateSamplingState(), since Qt hides the window after
    // this handler returns and isVisible() is still true here.
    stopSampling();
    reportVisibility(false);
    emit closed();
}

void MemoryManagementWindowController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising ends the sampling and restoring resumes it. State changes of a hidden window are
    // left to show(), which updates the sampling itself.
    if (event->type() == QEvent::WindowStateChange && isVisible())
        updateSamplingState();
}

void MemoryManagementWindowController::receiveSample(const QList<ApplicationMemoryRecord>& records)
{
    emit sampleReceived();
    // The gate hands the sample back at once unless it is holding, in which case the sample comes
    // out later through applyReleased().
    if (std::optional<QList<ApplicationMemoryRecord>> now = m_snapshotGate.submit(records))
        applySnapshot(*now);
}

void MemoryManagementWindowController::applyReleased(std::optional<QList<ApplicationMemoryRecord>> released)
{
    if (released)
        applySnapshot(*released);
}

ApplicationQuitState MemoryManagementWindowController::quitState(const QString& bundlePath) const
{
    return m_quitTracker.state(bundlePath);
}

void MemoryManagementWindowController::applySnapshot(const QList<ApplicationMemoryRecord>& records)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_cpuRates = m_cpuRateTracker.update(records, now);
    // Names are taken from the old list before it is replaced: an application that has quit may be
    // missing from the new sample, yet the status line still has to name it.
    QHash<QString, QString> names;
    for (const ApplicationMemoryRecord& record : std::as_const(m_records))
        names.insert(record.bundlePath, record.name);
    const QHash<QString, QSet<qint32>> running = runningProcessIdentifiers(records);
    // A held sample can be released after sampling has stopped; it still updates the list but must
    // not set watches again.
    if (m_samplingActive) {
        QSet<qint32> processes;
        for (const QSet<qint32>& ofApplication : running)
            processes.unite(ofApplication);
        m_terminationObserver.watch(processes);
    }
    const QSet<QString> active(running.keyBegin(), running.keyEnd());
    // Quit states are settled before the lists are merged, because the list reconciler asks
    // quitState() through the callback and would otherwise work with outdated states.
    const QStringList finished = m_quitTracker.reconcile(running, now, quitTimeoutSeconds);
    m_records = MemoryManagementListReconciler::reconcile(
        m_records, records, active, [this](const QString& path) { return quitState(path); });

    const auto firstIn = [this](std::initializer_list<ApplicationQuitState::Kind> kinds) {
        return std::find_if(m_records.cbegin(), m_records.cend(), [&](const ApplicationMemoryRecord& record) {
            return std::find(kinds.begin(), kinds.end(), quitState(record.bundlePath).kind) != kinds.end();
        });
    };
    using Kind = ApplicationQuitState::Kind;
    // The interval is in seconds, hence the factor. With an interval of 2, a report made at 10.0 s
    // survives a sample applied at 10.3 s but not one at 12.0 s, as 2000 < 2000 is false.
    const bool quitReportFresh = m_quitReportedAt.isValid()
        && m_quitReportedAt.msecsTo(now) < qint64(m_dependencies.service->interval() * 1000);
    // The branches run from the most to the least pressing message. If several applications
    // finished in one sample, the line names the first of them.
    if (!finished.isEmpty()) {
        m_statusLabel->setText(L10n::tr(
            L10nKey::memoryManagementQuitSucceededFormat, names.value(finished.first(), finished.first())));
        m_quitReportedAt = now;
    } else if (const auto still = firstIn({ Kind::stillRunning }); still != m_records.cend()) {
        m_statusLabel->setText(L10n::tr(L10nKey::memoryManagementQuitStillRunningFormat, still->name));
    } else if (quitReportFresh) {
        // Left to be read until a regular sample; the empty list shows then.
    } else if (m_records.isEmpty()) {
        m_statusLabel->setText(L10n::tr(L10nKey::memoryManagementEmpty));
    } else if (firstIn({ Kind::requesting, Kind::requestFailed }) == m_records.cend()) {
        // Reached when no quit is under way or refused. While one is, the text written by
        // performQuitRequest() is left standing.
        m_statusLabel->clear();
        m_quitReportedAt = {};
    }
    updateSummary();
    reloadTable();
    emit sampleApplied();
}

// Records that share a path are merged: process sets {10, 11} and {11, 12} give {10, 11, 12}. A
// record without processes still creates its key, so applySnapshot() counts that application as
// active.
QHash<QString, QSet<qint32>> MemoryManagementWindowController::runningProcessIdentifiers(
    const QList<ApplicationMemoryRecord>& sample)
{
    QHash<QString, QSet<qint32>> running;
    for (const ApplicationMemoryRecord& record : sample)
        running[record.bundlePath].unite(
            QSet<qint32>(record.processIdentifiers.cbegin(), record.processIdentifiers.cend()));
    return running;
}

QIcon MemoryManagementWindowController::iconFor(const QString& bundlePath)
{
    if (const auto cached = m_iconCache.constFind(bundlePath); cached != m_iconCache.constEnd())
        return *cached;
    QIcon icon = m_dependencies.iconFor ? m_dependencies.iconFor(bundlePath) : QIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(
            QStringLiteral("application-x-executable"), style()->standardIcon(QStyle::SP_DesktopIcon));
    // The fallback is cached as well, so a path without an icon isn't looked up again on the next
    // reload. show() empties the cache on a fresh opening.
    m_iconCache.insert(bundlePath, icon);
    return icon;
}

void MemoryManagementWindowController::reloadTable()
{
    // The pool grows to the longest list so far and never shrinks. With 8 rows and 5 records, the
    // last 3 rows are hidden and wait to be reused.
    while (m_rows.size() < m_records.size()) {
        auto* row = new MemoryApplicationRowView;
        m_rowsLayout->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
    }
    // The callbacks are stored outside this object, so they hold a guarded pointer and do nothing
    // once the window is gone.
    const QPointer self(this);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        MemoryApplicationRowView* row = m_rows[i];
        if (i >= m_records.size()) {
            row->hide();
            continue;
        }
        const ApplicationMemoryRecord& record = m_records[i];
        row->configure(
            record, metricText(record), quitState(record.bundlePath), iconFor(record.bundlePath),
            [self](bool interacting) {
                if (!self)
                    return;
                if (interacting)
                    self->m_snapshotGate.beginDeferring();
                else
                    self->applyReleased(self->m_snapshotGate.endDeferring());
            },
            [self, record] {
                // The record is captured by value: m_records may have been replaced by the time of
                // the click, and a reference into it would dangle.
                if (self)
                    self->requestQuit(record);
            });
        row->show();
    }
}

QString MemoryManagementWindowController::metricText(const ApplicationMemoryRecord& record) const
{
    const QString unknown = L10n::tr(L10nKey::memoryManagementUnknown);
    switch (m_selectedTab) {
    case ResourceManagementTab::cpu: {
        const auto rate = m_cpuRates.constFind(record.bundlePath);
        // One decimal, so 12.34 becomes "12.3%". asprintf() uses a point whatever the locale,
        // unlike the memory figure below.
        return rate == m_cpuRates.constEnd() ? unknown : QString::asprintf("%.1f%%", *rate);
    }
    case ResourceManagementTab::memory: {
        if (!record.physicalFootprintBytes)
            return unknown;
        // formattedDataSize() takes a signed number; without the cap, a count above its maximum
        // would turn negative.
        const qint64 bytes = qint64(
            std::min<std::uint64_t>(*record.physicalFootprintBytes, std::numeric_limits<qint64>::max()));
        // The traditional format divides by 1024 but keeps the short unit names: 1572864 bytes
        // read "1.5 MB" in an English locale.
        return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    }
    default:
        // Taken when rows are reloaded on the GPU or disk tab, where the list is hidden.
        return unknown;
    }
}

void MemoryManagementWindowController::requestQuit(const ApplicationMemoryRecord& record)
{
    if (!record.canRequestNormalQuit || m_confirmation)
        return;
    // Begun after the guards, so that a refused request leaves no deferral open. The matching end
    // is in quitConfirmationAnswered(). The button's own press and release form a separate pair
    // around the click.
    m_snapshotGate.beginDeferring();
    auto* sheet = new QMessageBox(QMessageBox::Question,
        L10n::tr(L10nKey::memoryManagementQuitConfirmTitleFormat, record.name),
        L10n::tr(L10nKey::memoryManagementQuitConfirmTitleFormat, record.name), QMessageBox::NoButton, this);
    sheet->setObjectName(QStringLiteral("OmbrilMemoryQuitConfirmation"));
    sheet->setInformativeText(L10n::tr(L10nKey::memoryManagementQuitConfirmBody));
    QPushButton* quit = sheet->addButton(L10n::tr(L10nKey::memoryManagementQuit), QMessageBox::AcceptRole);
    sheet->addButton(L10n::tr(L10nKey::commonCancel), QMessageBox::RejectRole);
    sheet->setDefaultButton(quit);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_confirmation = sheet;
    // Copied because open() returns at once and the answer comes after this call, when the
    // caller's record may no longer exist.
    const QString bundlePath = record.bundlePath;
    // finished comes for a button, for Escape and for the reject() in closeEvent() alike, so the
    // deferral ends however the dialog goes away. Anything but the quit button counts as a
    // refusal.
    connect(sheet, &QMessageBox::finished, this, [this, sheet, quit, bundlePath] {
        quitConfirmationAnswered(bundlePath, sheet->clickedButton() == quit);
    });
    sheet->open();
}

void MemoryManagementWindowController::quitConfirmationAnswered(const QString& bundlePath, bool confirmed)
{
    // Cleared by hand: the dialog is deleted a little later, and until then the guarded pointer
    // would still be set and make requestQuit() turn down a new request.
    m_confirmation = nullptr;
    if (confirmed) {
        // The row as it is now: it may have gone, or become protected, while the user decided.
        const auto current = std::find_if(m_records.cbegin(), m_records.cend(),
            [&](const ApplicationMemoryRecord& record) { return record.bundlePath == bundlePath; });
        if (current != m_records.cend() && current->canRequestNormalQuit)
            performQuitRequest(*current);
    }
    // Released last. While the gate holds, the refresh() in performQuitRequest() can't replace
    // m_records under the reference passed to it, and a held sample is then reconciled with the
    // quit already recorded.
    applyReleased(m_snapshotGate.endDeferring());
}

void MemoryManagementWindowController::performQuitRequest(const ApplicationMemoryRecord& record)
{
    // Without a handler the request counts as rejected, so the user sees the failure text instead
    // of a row that waits for nothing.
    const ApplicationQuitRequestOutcome outcome = m_dependencies.requestNormalQuit
        ? m_dependencies.requestNormalQuit(record.bundlePath)
        : ApplicationQuitRequestOutcome::rejected();
    // Recorded before reloadTable(), which reads the state back through quitState() to draw the
    // quit button.
    m_quitTracker.record(record.bundlePath, outcome, QDateTime::currentDateTimeUtc());
    m_statusLabel->setText(L10n::tr(outcome.accepted ? L10nKey::memoryManagementQuitRequestedFormat
                                                     : L10nKey::memoryManagementQuitFailedFormat,
        record.name));
    reloadTable();
    // Asks for a sample now rather than at the next interval. It is held back until the caller
    // ends the deferral.
    m_dependencies.service->refresh();
}

void MemoryManagementWindowController::overviewActionClicked()
{
    // The button sits on the overview page, which the list tabs hide. Opening the tool is left to
    // whoever listens to the signal.
    if (!ResourceManagementTabs::listsApplications(m_selectedTab))
        emit overviewToolRequested(m_selectedTab);
}

} // namespace quorvel
