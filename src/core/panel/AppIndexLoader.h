#pragma once

#include "core/foundation/GenerationCounter.h"
#include "core/foundation/SerialQueue.h"
#include "core/panel/AppSearchIndex.h"
#include "core/panel/InstalledApp.h"

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// Scans the installed applications and builds their search index on a background queue, then
// hands the result to the thread that owns the loader (the main thread). Each build carries a
// generation: a build that finishes after a newer one was asked for is dropped, so a late scan
// never replaces fresher results. A scan is costly with many applications installed, so a
// build that finds the folders' stamp unchanged since the installed build ends without one.
class AppIndexLoader : public QObject {
    Q_OBJECT

public:
    using Scan = std::function<InstalledAppList()>;
    // Something that differs whenever anything `scan` reads may have changed.
    using Stamp = std::function<QByteArray()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::seconds maximumAge { 60 };

    // `scan` and `stamp` run on the background queue; without a stamp every build scans. The
    // clock is for tests.
    explicit AppIndexLoader(Scan scan, Stamp stamp = {}, Clock clock = {}, QObject* parent = nullptr);
    ~AppIndexLoader() override;

    // Starts a build when there is no index yet or the last build began more than a minute ago;
    // the panel calls it each time it is shown. Returns whether a build started (it scans only
    // when the stamp changed).
    bool buildIfNeeded();
    // Starts a build now, for instance after the interface language changed the names.
    void rebuild();

    // Null until the first build has finished.
    std::shared_ptr<const AppSearchIndex> index() const { return m_index; }
    const InstalledAppList& apps() const { return m_apps; }

signals:
    // A newer catalogue and index are installed.
    void indexChanged();

private:
    struct Build {
        GenerationCounter::Generation generation = 0;
        QByteArray stamp;
        InstalledAppList apps;
        std::shared_ptr<const AppSearchIndex> index;
    };

    void start(std::optional<QByteArray> unlessStampIs);
    void install(Build build);

    Scan m_scan;
    Stamp m_stamp;
    Clock m_clock;
    std::optional<QByteArray> m_installedStamp;
    std::optional<std::chrono::steady_clock::time_point> m_lastBuildStartedAt;
    // Shared with queued work, which may still look at it after the loader is gone.
    std::shared_ptr<GenerationCounter> m_generation = std::make_shared<GenerationCounter>();
    std::shared_ptr<const AppSearchIndex> m_index;
    InstalledAppList m_apps;
    // A scan holds none of the user's data: the end of the process does not wait for it.
    SerialQueue m_queue { QStringLiteral("com.quorvel.app-index"), SerialQueue::defaultLinger,
        SerialQueue::AtEnd::abandon };
};

} // namespace quorvel
