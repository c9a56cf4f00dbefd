/*
 * Turns the XDG variables into an ordered list of application folders, and the desktop files below
 * them into a list of applications sorted by name. The scan takes the folders in order and passes
 * one set of seen ids and one result list through them, which is how an earlier folder overrides a
 * later one. The stamp goes through the same folders without opening a desktop file, so a caller
 * can compare it with an earlier one before paying for a scan.
 */
#include "core/panel/AppCatalog.h"

#include "core/panel/AppEntriesStamp.h"
#include "core/panel/DesktopEntry.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <map>

namespace quorvel {
namespace {

// Desktop files are a few kilobytes; anything far larger is no application entry.
constexpr qint64 largestDesktopFile = qint64(4) * 1024 * 1024;

QStringList nonEmptyPaths(const QString& list)
{
    return list.split(u':', Qt::SkipEmptyParts);
}

std::optional<DesktopEntry> readEntry(const QString& path)
{
    QFile file(path);
    // An unreadable file fails to open, which is all the check it needs.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestDesktopFile)
        return std::nullopt;
    // The cap holds here too, in case the file grew after its size was checked.
    return DesktopEntry::parse(file.read(largestDesktopFile));
}

} // namespace

AppCatalog::Environment AppCatalog::Environment::fromProcess(
    const QProcessEnvironment& environment, ResolvedAppLanguage language)
{
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // A relative path counts as unset, because the XDG rules ask for absolute ones.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dataDirs = nonEmptyPaths(environment.value(QStringLiteral("XDG_DATA_DIRS")));
    // Dropped before the emptiness test, so a list of nothing but relative paths gets the defaults
    // as well.
    dataDirs.removeIf([](const QString& folder) { return QDir::isRelativePath(folder); });
    if (dataDirs.isEmpty())
        dataDirs = { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") };

    Environment result;
    result.applicationFolders.append(dataHome + QStringLiteral("/applications"));
    for (const QString& folder : dataDirs)
        result.applicationFolders.append(QDir::cleanPath(folder) + QStringLiteral("/applications"));
    // The first of two equal folders stays, which keeps the precedence. Once cleaned,
    // "/usr/share/" and "/usr/share" both give "/usr/share/applications", which is then scanned
    // once.
    result.applicationFolders.removeDuplicates();
    result.currentDesktops = nonEmptyPaths(environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")));
    result.locale = localeFor(language);
    return result;
}

QString AppCatalog::localeFor(ResolvedAppLanguage language)
{
    return language == ResolvedAppLanguage::simplifiedChinese ? QStringLiteral("zh_CN")
                                                              : QStringLiteral("en_US");
}

InstalledAppList AppCatalog::installedApps(const Environment& environment)
{
    InstalledAppList apps;
    QSet<QString> seenIDs;
    for (const QString& folder : environment.applicationFolders)
        scanFolder(folder, environment, seenIDs, apps);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names that compare equal keep the order of the scan: by folder first, then by id.
    std::stable_sort(apps.begin(), apps.end(),
        [&](const InstalledApp& a, const InstalledApp& b) { return collator.compare(a.name, b.name) < 0; });
    return apps;
}

QByteArray AppCatalog::entriesStamp(const Environment& environment)
{
    // Shared by all calls in the process, so two unsettled stamps do not get the same number.
    static std::atomic<quint64> unsettledStamps = 0;
    // Two seconds of margin: at time 1000 a file modified at 998 or later is unsettled, one
    // modified at 997 is settled.
    AppEntriesStamp stamp(std::time(nullptr) - 2);
    for (const QString& folder : environment.applicationFolders)
        stamp.addFolder(QFile::encodeName(folder));
    return stamp.result(unsettledStamps);
}

void AppCatalog::scanFolder(
    const QString& folder, const Environment& environment, QSet<QString>& seenIDs, InstalledAppList& apps)
{
    const QDir root(folder);
    if (!root.exists())
        return;
    // Symbolic links to files are followed (packages install them); links to folders are not,
    // so a loop of links cannot trap the scan.
    std::map<QString, QString> pathsByID; // sorted, so that the order never depends on the disk
    QDirIterator files(folder, { QStringLiteral("*.desktop") }, QDir::Files | QDir::CaseSensitive,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The id is the path below the folder with "-" for "/": "tools/viewer.desktop" becomes
        // "tools-viewer.desktop".
        QString id = root.relativeFilePath(path);
        id.replace(u'/', u'-');
        pathsByID.emplace(id, path);
    }
    for (const auto& [id, path] : pathsByID) {
        if (seenIDs.contains(id))
            continue;
        // A file that is no desktop entry at all does not hide a later folder's copy.
        const std::optional<DesktopEntry> entry = readEntry(path);
        if (!entry)
            continue;
        // Claimed before the listing test, so an entry that is hidden here also hides the copies
        // in later folders.
        seenIDs.insert(id);
        if (!entry->isListedApplication(environment.currentDesktops))
            continue;
        apps.append(
            InstalledApp { entry->localizedName(environment.locale).trimmed(), path, entry->icon, id });
    }
}

} // namespace quorvel
