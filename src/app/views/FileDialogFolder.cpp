/*
 * Keeps one remembered folder per kind, in memory, for as long as the process runs. place() reads
 * it through start() when a dialog is set up and writes it through remember() once files are
 * accepted, so the next dialog of that kind opens there.
 */
#include "app/views/FileDialogFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace quorvel::FileDialogFolder {
namespace {

// The enum's value is the index, so a new kind needs a slot in the array; at() throws past its
// end.
QString& lastFolder(Kind kind)
{
    static std::array<QString, 2> folders;
    return folders.at(static_cast<std::size_t>(kind));
}

QString firstFolder(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        // Checked on disk each time, since a remembered folder may have been deleted in the
        // meantime.
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return candidate;
    }
    return QDir::homePath();
}

} // namespace

QString start(Kind kind)
{
    const QString last = lastFolder(kind);
    if (kind == Kind::pictures) {
        return firstFolder({ last, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) });
    }
    return firstFolder({ last });
}

void remember(Kind kind, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    const QFileInfo chosen(chosenPath);
    lastFolder(kind) = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
}

void place(QFileDialog& dialog, Kind kind)
{
    dialog.setDirectory(start(kind));
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog, [kind](const QStringList& chosen) {
        if (!chosen.isEmpty())
            remember(kind, chosen.first());
    });
}

} // namespace quorvel::FileDialogFolder
