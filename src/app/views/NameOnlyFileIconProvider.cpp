#include "app/views/NameOnlyFileIconProvider.h"

#include <QFileDialog>
#include <QMimeDatabase>

namespace quorvel {
namespace {

QMimeType typeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

} // namespace

QIcon NameOnlyFileIconProvider::icon(const QFileInfo& info) const
{
    // Only an ordinary file's type is guessed from its bytes: folders, devices, FIFOs and sockets
    // are told apart by their metadata, so Qt's own choice is safe for them and keeps its look.
    if (!info.isFile())
        return QFileIconProvider::icon(info);
    const QMimeType mime = typeByName(info);
    QIcon themed = QIcon::fromTheme(mime.iconName());
    if (themed.isNull())
        themed = QIcon::fromTheme(mime.genericIconName());
    return themed.isNull() ? icon(File) : themed;
}

QString NameOnlyFileIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mime = typeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

void NameOnlyFileIconProvider::installOn(QFileDialog& dialog)
{
    // Shared by every dialog and kept to the end of the process: a dialog's listing thread may
    // still ask it while the dialog goes away.
    static NameOnlyFileIconProvider* const shared = new NameOnlyFileIconProvider;
    dialog.setIconProvider(shared);
}

} // namespace quorvel
