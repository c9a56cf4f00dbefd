#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvel {

// One running application with a normal top-level window. On Linux its "bundle path" is the
// path of its executable, which names the application the way a bundle does.
struct ApplicationMemoryCandidate {
    QString name;
    QString bundleIdentifier;
    QString bundlePath;
    bool isRegular = false; // has a normal window shown in the task list
    QList<qint32> processIdentifiers;

    friend bool operator==(const ApplicationMemoryCandidate&, const ApplicationMemoryCandidate&) = default;
};

// One process and what it costs.
struct ApplicationProcessFootprint {
    qint32 pid = 0;
    std::optional<QString> executablePath;
    std::optional<std::uint64_t> bytes; // proportional set size; nothing when unreadable
    std::optional<std::uint64_t> cpuTimeNanos; // user + system
    // The application the process was found to belong to (its own window process, an ancestor of
    // it, or a process of the same application scope); nothing to attribute by executable path.
    std::optional<QString> ownerBundlePath;

    friend bool operator==(const ApplicationProcessFootprint&, const ApplicationProcessFootprint&) = default;
};

// One row of the resource window.
struct ApplicationMemoryRecord {
    QString name;
    QString bundleIdentifier;
    QString bundlePath; // normalized; unique within one sample
    QList<qint32> processIdentifiers; // the application's own, ascending
    std::optional<std::uint64_t> physicalFootprintBytes;
    bool canRequestNormalQuit = true;
    std::optional<std::uint64_t> cpuTimeNanos;

    friend bool operator==(const ApplicationMemoryRecord&, const ApplicationMemoryRecord&) = default;
};

// The running applications and their processes, both asked on the sampling thread (never the
// main thread), as functions so that tests substitute them.
struct ApplicationMemoryReaders {
    std::function<QList<ApplicationMemoryCandidate>()> applicationCandidates;
    std::function<QList<ApplicationProcessFootprint>(const QList<ApplicationMemoryCandidate>&)>
        footprintsForCandidates;
};

} // namespace quorvel
