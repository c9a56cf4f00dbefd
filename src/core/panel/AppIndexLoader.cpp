#include "core/panel/AppIndexLoader.h"

namespace quorvel {

AppIndexLoader::AppIndexLoader(Scan scan, Clock clock, QObject* parent)
    : QObject(parent)
    , m_scan(std::move(scan))
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

AppIndexLoader::~AppIndexLoader()
{
    // Work still queued is stale from now on; the queue's destructor waits for what runs.
    m_generation->advance();
}

bool AppIndexLoader::buildIfNeeded()
{
    // A build under way counts as fresh too, so showing the panel again does not start another.
    if (m_lastBuildStartedAt && m_clock() - *m_lastBuildStartedAt <= maximumAge)
        return false;
    rebuild();
    return true;
}

void AppIndexLoader::rebuild()
{
    m_lastBuildStartedAt = m_clock();
    const GenerationCounter::Generation generation = m_generation->advance();
    m_queue.post<Build>(
        [scan = m_scan, generationCounter = m_generation, generation] {
            Build build;
            build.generation = generation;
            if (!generationCounter->isCurrent(generation))
                return build; // superseded before it began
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
    m_apps = std::move(build.apps);
    m_index = std::move(build.index);
    emit indexChanged();
}

} // namespace quorvel
