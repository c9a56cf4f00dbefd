#include "core/panel/AppIndexLoader.h"

#include "core/foundation/FreedMemory.h"

namespace quorvel {

AppIndexLoader::AppIndexLoader(Scan scan, Stamp stamp, Clock clock, QObject* parent)
    : QObject(parent)
    , m_scan(std::move(scan))
    , m_stamp(std::move(stamp))
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

AppIndexLoader::~AppIndexLoader()
{
    // Work still queued is stale from now on; a scan that runs finishes on its own.
    m_generation->advance();
}

bool AppIndexLoader::buildIfNeeded()
{
    // A build under way counts as fresh too, so showing the panel again does not start another.
    if (m_lastBuildStartedAt && m_clock() - *m_lastBuildStartedAt <= maximumAge)
        return false;
    start(m_installedStamp);
    return true;
}

void AppIndexLoader::rebuild()
{
    start(std::nullopt);
}

void AppIndexLoader::start(std::optional<QByteArray> unlessStampIs)
{
    m_lastBuildStartedAt = m_clock();
    const GenerationCounter::Generation generation = m_generation->advance();
    m_queue.post<Build>(
        [scan = m_scan, stamp = m_stamp, generationCounter = m_generation, generation,
            unlessStampIs = std::move(unlessStampIs)] {
            Build build;
            build.generation = generation;
            if (!generationCounter->isCurrent(generation))
                return build; // superseded before it began
            // Stamped before the scan: a change made while it runs makes the next build scan.
            if (stamp)
                build.stamp = stamp();
            if (unlessStampIs && stamp && build.stamp == *unlessStampIs)
                return build; // nothing changed since the installed build
            build.apps = scan();
            QList<AppSearchIndex::Entry> entries;
            entries.reserve(build.apps.size());
            for (const InstalledApp& app : build.apps)
                entries.append({ app.name, app.path });
            build.index = std::make_shared<const AppSearchIndex>(entries);
            return build;
        },
        this, [this](Build build) { install(std::move(build)); });
}

void AppIndexLoader::install(Build build)
{
    if (!build.index || !m_generation->isCurrent(build.generation))
        return;
    m_installedStamp = m_stamp ? std::optional<QByteArray>(std::move(build.stamp)) : std::nullopt;
    m_apps = std::move(build.apps);
    m_index = std::move(build.index);
    // The previous catalogue was many small blocks, most of them made by the worker: freed,
    // they would stay with the process.
    m_queue.post([] { FreedMemory::giveBack(); });
    emit indexChanged();
}

} // namespace quorvel
