#pragma once

#include "core/appmemory/ApplicationCPURateTracker.h"
#include "core/appmemory/ApplicationMemoryTypes.h"
#include "core/appmemory/ApplicationQuitState.h"
#include "core/appmemory/LatestValueDeferralGate.h"
#include "core/appmemory/ProcessExitWatcher.h"
#include "core/appmemory/ResourceManagementTab.h"
#include "core/status/SystemStatsSnapshot.h"

#include <QHash>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QTabBar;
class QVBoxLayout;

namespace quorvel {

class ApplicationMemoryService;
class MemoryApplicationRowView;

// The resource window: running applications by CPU or memory with a normal-quit button each,
// and the system-wide GPU and disk figures. Applications are sampled only while the window is
// on screen on a list tab; rows keep their places between samples, and samples wait while the
// user presses a quit button or answers its confirmation. Main thread.
class MemoryManagementWindowController : public QWidget {
    Q_OBJECT
public:
    // Filled by name.
    struct Dependencies {
        std::unique_ptr<ApplicationMemoryService> service;
        std::function<ApplicationQuitRequestOutcome(const QString& bundlePath)> requestNormalQuit;
        std::function<QIcon(const QString& bundlePath)> iconFor;
    };

    explicit MemoryManagementWindowController(Dependencies dependencies, QWidget* parent = nullptr);
    ~MemoryManagementWindowController() override;

    std::optional<SystemStatsSnapshot> latestSystemSnapshot;

    void show(const std::optional<SystemStatsSnapshot>& systemSnapshot, StatsMetric metric);
    void updateSummary();

    ResourceManagementTab selectedTab() const { return m_selectedTab; }
    const QList<ApplicationMemoryRecord>& records() const { return m_records; }
    bool samplingActive() const { return m_samplingActive; }
    // The listed applications' processes watched for their end while sampling runs.
    int watchedProcessCount() const { return m_terminationObserver.watchedCount(); }
    // The open confirmation of a quit, if any.
    QMessageBox* quitConfirmation() const { return m_confirmation; }

    static constexpr double quitTimeoutSeconds = 5.0;

signals:
    // A sample of the applications arrived; it reaches the list at once or, while the user is
    // deciding about a quit, when the decision is made.
    void sampleReceived();
    void sampleApplied();

signals:
    void closed();
    void resourceVisibilityChanged(bool visible);
    // The GPU or Disk tab's button: the desktop's tool for it opens, when one is installed.
    void overviewToolRequested(ResourceManagementTab tab);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void configureUI();
    void tabChanged(int index);
    void applySelectedTabPresentation(bool sortRows);
    void updateSamplingState();
    void stopSampling();
    void reportVisibility(bool visible);
    void receiveSample(const QList<ApplicationMemoryRecord>& records);
    void applySnapshot(const QList<ApplicationMemoryRecord>& records);
    void applyReleased(std::optional<QList<ApplicationMemoryRecord>> released);
    void reloadTable();
    void requestQuit(const ApplicationMemoryRecord& record);
    void quitConfirmationAnswered(const QString& bundlePath, bool confirmed);
    void performQuitRequest(const ApplicationMemoryRecord& record);
    void overviewActionClicked();
    QString metricText(const ApplicationMemoryRecord& record) const;
    QIcon iconFor(const QString& bundlePath);
    ApplicationQuitState quitState(const QString& bundlePath) const;
    // The applications that run now, with their processes: read off the sample itself, so that
    // this thread never lists them.
    static QHash<QString, QSet<qint32>> runningProcessIdentifiers(
        const QList<ApplicationMemoryRecord>& sample);

    Dependencies m_dependencies;
    QLabel* m_titleLabel = nullptr;
    QTabBar* m_tabControl = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<MemoryApplicationRowView*> m_rows; // reused across reloads, in display order
    QLabel* m_statusLabel = nullptr;
    QWidget* m_overviewStack = nullptr;
    QLabel* m_overviewIcon = nullptr;
    QLabel* m_overviewValueLabel = nullptr;
    QPushButton* m_overviewActionButton = nullptr;
    QPointer<QMessageBox> m_confirmation;

    ResourceManagementTab m_selectedTab = ResourceManagementTab::memory;
    QHash<QString, double> m_cpuRates;
    ApplicationCPURateTracker m_cpuRateTracker;
    QList<ApplicationMemoryRecord> m_records;
    ApplicationQuitStateTracker m_quitTracker;
    bool m_samplingActive = false;
    bool m_resourceWindowVisible = false;
    QHash<QString, QIcon> m_iconCache;
    // When "… has quit." was shown: the application's end asks for a sample at once, and that
    // sample must not wipe the line the moment it appears.
    QDateTime m_quitReportedAt;
    LatestValueDeferralGate<QList<ApplicationMemoryRecord>> m_snapshotGate;
    // An application that ends is sampled at once rather than at the next interval.
    ProcessExitWatcher m_terminationObserver;
};

} // namespace quorvel
