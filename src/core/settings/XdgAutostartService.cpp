/*
 * Turns launch at login on and off by writing or deleting one file in the user's autostart folder.
 * Registering builds the entry's bytes first and then hands them to the shared write step;
 * unregistering deletes the file, asks for the status again and may write a hiding entry through
 * the same step. No on/off flag is kept here, so the answer is worked out from the folders at each
 * call.
 */
#include "core/settings/XdgAutostartService.h"

#include "core/foundation/DataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel {

XdgAutostartService::XdgAutostartService(
    AutostartEntry::Folders folders, QString executablePath, std::function<void(const QString&)> openFolder)
    : m_folders(std::move(folders))
    , m_executablePath(std::move(executablePath))
    , m_programName(QFileInfo(m_executablePath).fileName())
    , m_openFolder(std::move(openFolder))
{
}

QString XdgAutostartService::userEntryPath() const
{
    return m_folders.user + QLatin1Char('/') + QLatin1StringView(AutostartEntry::fileName);
}

LaunchAtLoginStatus XdgAutostartService::status() const
{
    return AutostartEntry::status(m_folders, m_programName);
}

std::optional<QString> XdgAutostartService::write(const QByteArray& bytes)
{
    if (!QDir().mkpath(m_folders.user))
        return QStringLiteral("Could not create %1.").arg(m_folders.user);
    const AtomicFile::Outcome outcome = DataFile::write(userEntryPath(), bytes, 0644);
    if (!outcome.ok)
        return outcome.error;
    return std::nullopt;
}

std::optional<QString> XdgAutostartService::registerItem()
{
    const std::optional<QByteArray> entry = AutostartEntry::enabledEntry(m_executablePath);
    if (!entry)
        return QStringLiteral("The program's path cannot be written into an autostart entry.");
    return write(*entry);
}

void XdgAutostartService::unregisterItem(Completion completion)
{
    const QString path = userEntryPath();
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to catch
    // that case.
    if (info.exists() || info.isSymLink()) {
        // A folder or anything else that is no entry of ours stays where it is.
        if (info.isDir() || !QFile::remove(path)) {
            completion(QStringLiteral("Could not remove %1.").arg(path));
            return;
        }
    }
    // A system-wide entry still in effect is hidden by one of the user's own.
    if (status() == LaunchAtLoginStatus::enabled) {
        completion(write(AutostartEntry::hiddenEntry()));
        return;
    }
    completion(std::nullopt);
}

void XdgAutostartService::openLoginItemSettings()
{
    QDir().mkpath(m_folders.user);
    if (m_openFolder)
        m_openFolder(m_folders.user);
}

bool LaunchAtLoginRuntime::contextIsValid(const QString& executablePath, const QString& home)
{
    const QFileInfo executable(executablePath);
    if (executable.fileName() != QStringLiteral("ombril"))
        return false;
    // Only the direct folder counts, as written: links are not resolved.
    const QString folder = QDir::cleanPath(executable.absolutePath());
    QStringList installed { QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
        QStringLiteral("/opt/ombril/bin") };
    // Without this check an empty home would let "/.local/bin" count as an installed folder.
    if (!home.isEmpty())
        installed.append(QDir::cleanPath(home + QStringLiteral("/.local/bin")));
    return installed.contains(folder);
}

} // namespace quorvel
