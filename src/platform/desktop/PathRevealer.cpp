/*
 * Points the user to a file by trying the file manager's D-Bus service and then a plain folder
 * opener, or records the path when a log is set.
 */
#include "platform/desktop/PathRevealer.h"

#include "core/execution/URLOpening.h"
#include "core/foundation/AtomicFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorvel {

bool PathRevealer::reveal(const QString& path)
{
    if (!m_revealLogPath.isEmpty()) {
        QDir().mkpath(QFileInfo(m_revealLogPath).absolutePath());
        AtomicFile::write(m_revealLogPath, path.toUtf8() + '\n', 0600);
        return true;
    }
    // An absent service, an error reply or a timeout each make the first call false, and only then
    // is the folder opened.
    return showItemOverDBus(path) || m_folderOpener.open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool PathRevealer::showItemOverDBus(const QString& path)
{
    static const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name must have an owner already; a service the bus could merely start does not count.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(service).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/freedesktop/FileManager1"), service, QStringLiteral("ShowItems"));
    call << QStringList { QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) } << QString();
    return bus.call(call, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}

} // namespace quorvel
