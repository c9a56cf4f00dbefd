#include "core/clipboard/ClipboardHistoryFolder.h"

#include "core/foundation/DataFolder.h"
#include "core/foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace quorvel {
namespace {

QString lastComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool isInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// lstat: a link is reported as a link, never as what it points to.
bool isRegularFileNotLink(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

ClipboardHistoryFolder::ClipboardHistoryFolder(const QString& historyFilePath)
    : m_historyFilePath(QFileInfo(historyFilePath).absoluteFilePath())
    , m_historyDirectory(QFileInfo(m_historyFilePath).absolutePath())
    , m_assetsDirectory(QDir(m_historyDirectory).filePath(QLatin1String(assetsFolderName)))
{
}

std::optional<QString> ClipboardHistoryFolder::assetPath(const QString& relativePath) const
{
    if (relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QStringList components = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.contains(QLatin1String("..")))
        return std::nullopt;
    const QString candidate = m_historyDirectory + QLatin1Char('/') + relativePath;
    if (!isInside(QDir::cleanPath(candidate), QDir::cleanPath(m_assetsDirectory)))
        return std::nullopt;
    return candidate;
}

std::optional<QString> ClipboardHistoryFolder::readableAssetPath(const QString& relativePath) const
{
    const std::optional<QString> path = assetPath(relativePath);
    if (!path)
        return std::nullopt;
    const QString real = QFileInfo(*path).canonicalFilePath();
    const QString realFolder = QFileInfo(m_assetsDirectory).canonicalFilePath();
    if (real.isEmpty() || realFolder.isEmpty() || !isInside(real, realFolder))
        return std::nullopt;
    return real;
}

bool ClipboardHistoryFolder::assetsFolderIsSafe() const
{
    struct stat status { };
    if (::lstat(QFile::encodeName(m_assetsDirectory).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISDIR(status.st_mode);
}

bool ClipboardHistoryFolder::ensureAssetsFolder(QString* error) const
{
    if (!assetsFolderIsSafe()) {
        *error = QStringLiteral("%1 is not a folder of its own.").arg(m_assetsDirectory);
        return false;
    }
    if (QFileInfo(m_assetsDirectory).isDir())
        return true;
    if (!DataFolder::ensureExists(m_assetsDirectory)) {
        *error = QStringLiteral("Could not create the folder %1: %2")
                     .arg(m_assetsDirectory, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void ClipboardHistoryFolder::removeUnreferencedAssets(const QSet<QString>& keptRelativePaths) const
{
    if (!QFileInfo::exists(m_assetsDirectory))
        return;
    if (!assetsFolderIsSafe()) {
        SystemLog::write(SystemLog::clipboardOrphanScanFailed,
            QStringLiteral("%1 is not a folder of its own; it is left alone.").arg(m_assetsDirectory));
        return;
    }
    QSet<QString> keptNames;
    for (const QString& path : keptRelativePaths)
        keptNames.insert(lastComponent(path));

    QDir folder(m_assetsDirectory);
    if (!folder.isReadable()) {
        SystemLog::write(SystemLog::clipboardOrphanScanFailed,
            QStringLiteral("Could not list %1.").arg(m_assetsDirectory));
        return;
    }
    const QStringList names
        = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (keptNames.contains(name))
            continue;
        const QString path = folder.filePath(name);
        if (!isRegularFileNotLink(path))
            continue;
        QFile file(path);
        if (!file.remove())
            SystemLog::write(SystemLog::clipboardOrphanCleanupFailed,
                QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
}

void ClipboardHistoryFolder::removeAsset(const QString& relativePath) const
{
    const std::optional<QString> path = assetPath(relativePath);
    if (!path || !assetsFolderIsSafe() || !isRegularFileNotLink(*path))
        return;
    QFile file(*path);
    if (!file.remove())
        SystemLog::write(
            SystemLog::clipboardOrphanCleanupFailed, QStringLiteral("%1: %2").arg(*path, file.errorString()));
}

} // namespace quorvel
