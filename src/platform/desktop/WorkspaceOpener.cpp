#include "platform/desktop/WorkspaceOpener.h"

#include "core/foundation/SystemLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#define signals Q_SIGNALS

namespace quorvel {

bool WorkspaceOpener::isDesktopEntry(const QUrl& url)
{
    return url.isLocalFile()
        && QFileInfo(url.toLocalFile()).suffix().toLower() == QLatin1StringView("desktop");
}

bool WorkspaceOpener::open(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (isDesktopEntry(url)) {
        const QString path = url.toLocalFile();
        if (m_activateRunning && m_activateRunning(path))
            return true;
        return launchDesktopEntry(path);
    }
    return openWithDefaultHandler(url);
}

bool WorkspaceOpener::openAsDocument(const QUrl& url)
{
    if (isDesktopEntry(url) && !isTrustedDesktopEntry(url.toLocalFile()))
        return openWithDefaultHandler(url);
    return open(url);
}

bool WorkspaceOpener::isTrustedDesktopEntry(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.isFile() && entry.isExecutable())
        return true;
    // "..", not links: a link installed in the folder is an installed entry.
    const QString cleaned = QDir::cleanPath(entry.absoluteFilePath());
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    return std::any_of(folders.cbegin(), folders.cend(), [&cleaned](const QString& folder) {
        return cleaned.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
    });
}

bool WorkspaceOpener::launchDesktopEntry(const QString& path)
{
    // GIO refuses entries without a usable Exec= or of the wrong type, and splits Exec= into an
    // argument vector itself: the entry's command runs, nothing else.
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData());
    if (!info)
        return false;
    // Without a command GIO would try D-Bus activation, which is not what the user bound.
    if (!g_app_info_get_commandline(G_APP_INFO(info))) {
        g_object_unref(info);
        return false;
    }
    // Forking and starting the program takes tens of milliseconds; it happens off the caller's
    // thread, and only a failure is worth a log line.
    m_launches.post([info] {
        GError* error = nullptr;
        if (!g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error) && error) {
            SystemLog::write("Quorvel: application launch failed: ", QString::fromUtf8(error->message));
            g_error_free(error);
        }
        g_object_unref(info);
    });
    return true;
}

bool WorkspaceOpener::openWithDefaultHandler(const QUrl& url)
{
    const QByteArray uri = url.toEncoded();
    GError* error = nullptr;
    const bool opened = g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error);
    if (error) {
        SystemLog::write("Quorvel: no handler opened a URL: ", QString::fromUtf8(error->message));
        g_error_free(error);
    }
    return opened;
}

} // namespace quorvel
