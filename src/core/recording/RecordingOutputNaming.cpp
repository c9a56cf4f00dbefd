/*
 * Pure string work on file names that never looks at the disk, so finding out whether a name is
 * taken is left to the caller.
 */
#include "core/recording/RecordingOutputNaming.h"

#include <QLocale>

namespace quorvel {

QString RecordingOutputNaming::fileName(const QDateTime& date)
{
    return QStringLiteral("Ombril Recording ")
        + QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd HH.mm.ss"))
        + QStringLiteral(".mov");
}

QString RecordingOutputNaming::numberedFileName(const QString& fileName, int attempt)
{
    if (attempt <= 1)
        return fileName;
    // The time in a recording's name has dots of its own, so only the last dot marks the
    // extension: "a.b.mov" at attempt 2 becomes "a.b 2.mov".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    return stem + u' ' + QString::number(attempt) + extension;
}

QString RecordingOutputNaming::withExtension(const QString& fileName, const QString& extension)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return (dot < 0 ? fileName : fileName.left(dot)) + u'.' + extension;
}

} // namespace quorvel
