/*
 * Folds candidates and process footprints into one sorted record per bundle path. Candidates are
 * first merged under their normalized path, then each process is added to at most one of the
 * resulting totals, and finally the totals become records and are put in order. The normalized
 * path is the key throughout, so candidate and owner paths both have to pass through
 * normalizedBundlePath before a lookup.
 */
#include "core/appmemory/ApplicationMemoryAggregator.h"

#include "core/appmemory/MemoryManagementQuitPolicy.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

#include <algorithm>

namespace quorvel::ApplicationMemoryAggregator {

QString normalizedBundlePath(const QString& path)
{
    QString normalized = path.isEmpty() ? path : QDir::cleanPath(path);
    while (normalized.size() > 1 && normalized.endsWith(u'/'))
        normalized.chop(1);
    return normalized;
}

namespace {

// The running sums of one listed application. The two flags tell a measured zero from no reading
// at all: an application with no readable process ends up without a value instead of with 0.
struct Totals {
    ApplicationMemoryCandidate merged;
    std::uint64_t bytes = 0;
    bool hasBytes = false;
    std::uint64_t cpu = 0;
    bool hasCPU = false;

    void add(const ApplicationProcessFootprint& process)
    {
        if (process.bytes) {
            bytes += *process.bytes;
            hasBytes = true;
        }
        if (process.cpuTimeNanos) {
            cpu += *process.cpuTimeNanos;
            hasCPU = true;
        }
    }
};

} // namespace

QList<ApplicationMemoryRecord> aggregate(const QList<ApplicationMemoryCandidate>& candidates,
    const QList<ApplicationProcessFootprint>& processes, const QString& selfBundleIdentifier)
{
    QStringList keys; // in candidate order
    QHash<QString, Totals> byKey;
    for (const ApplicationMemoryCandidate& candidate : candidates) {
        if (!candidate.isRegular || candidate.bundlePath.isEmpty()
            || candidate.bundleIdentifier == selfBundleIdentifier)
            continue;
        const QString key = normalizedBundlePath(candidate.bundlePath);
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            // The first candidate of a path supplies the name and identifier; later ones add only
            // their process ids. The copied ids are cleared so that the loop below puts them
            // through the same duplicate check: 7, 3 followed by 3, 9 ends as 3, 7, 9.
            keys.append(key);
            found = byKey.insert(key, Totals { candidate, 0, false, 0, false });
            found->merged.bundlePath = key;
            found->merged.isRegular = true;
            found->merged.processIdentifiers.clear();
        }
        QList<qint32>& pids = found->merged.processIdentifiers;
        for (qint32 pid : candidate.processIdentifiers) {
            if (!pids.contains(pid))
                pids.append(pid);
        }
        std::sort(pids.begin(), pids.end());
    }

    // Longer bundle paths first, so a bundle nested in another listed one keeps its processes.
    QStringList byLength = keys;
    // The first matching prefix wins in the loop below, so /A.app/Contents/B.app has to be tried
    // before /A.app for an executable inside B.app.
    std::stable_sort(byLength.begin(), byLength.end(),
        [](const QString& a, const QString& b) { return a.size() > b.size(); });

    for (const ApplicationProcessFootprint& process : processes) {
        if (process.ownerBundlePath) {
            const auto owner = byKey.find(normalizedBundlePath(*process.ownerBundlePath));
            if (owner != byKey.end())
                owner->add(process);
            // A named owner is final: if it is not listed, the process is dropped and its
            // executable path is not tried.
            continue;
        }
        if (!process.executablePath)
            continue;
        for (const QString& key : byLength) {
            // The suffix makes the match end at a directory boundary, so /Foo.app does not claim
            // files of /Foo.app2.
            if (process.executablePath->startsWith(key + QStringLiteral("/Contents/"))) {
                byKey[key].add(process);
                break;
            }
        }
    }

    QList<ApplicationMemoryRecord> records;
    for (const QString& key : keys) {
        const Totals& totals = byKey[key];
        records.append({
            totals.merged.name,
            totals.merged.bundleIdentifier,
            key,
            totals.merged.processIdentifiers,
            totals.hasBytes ? std::optional<std::uint64_t>(totals.bytes) : std::nullopt,
            !MemoryManagementQuitPolicy::protectedBundleIdentifiers().contains(
                totals.merged.bundleIdentifier),
            totals.hasCPU ? std::optional<std::uint64_t>(totals.cpu) : std::nullopt,
        });
    }

    // Names compare as a file manager sorts them: in the user's language, ignoring case, numbers
    // by value. The C locale has no such rules, so English stands in for it.
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(records.begin(), records.end(),
        [&](const ApplicationMemoryRecord& x, const ApplicationMemoryRecord& y) {
            // Records without a footprint go last, whatever their name. The path as final
            // tie-break is unique per record, so equal footprints and names still give the same
            // order in each sample.
            if (x.physicalFootprintBytes.has_value() != y.physicalFootprintBytes.has_value())
                return x.physicalFootprintBytes.has_value();
            if (x.physicalFootprintBytes && *x.physicalFootprintBytes != *y.physicalFootprintBytes)
                return *x.physicalFootprintBytes > *y.physicalFootprintBytes;
            const int names = collator.compare(x.name, y.name);
            if (names != 0)
                return names < 0;
            return x.bundlePath < y.bundlePath;
        });
    return records;
}

} // namespace quorvel::ApplicationMemoryAggregator
