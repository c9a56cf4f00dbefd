/*
 * Lists log files by age and reads only their ends, so that large logs need not be loaded whole.
 * The two functions are independent: one yields paths, the other turns a path into lines.
 */
#include "core/quota/QuotaLogFiles.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace quorvel::QuotaLogFiles {

QStringList newestFiles(const QString& folder, const QString& extension, int limit)
{
    struct Entry {
        QString path;
        QDateTime modified;
    };
    // Each modification time is read once, before sorting, so a file written to meanwhile cannot
    // make the comparison inconsistent.
    std::vector<Entry> entries;
    QDirIterator walk(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo info = walk.fileInfo();
        if (!info.isFile() || info.suffix() != extension)
            continue;
        const QDateTime modified = info.lastModified();
        // A file without a usable time is dated 1970 and therefore sorts behind normally dated
        // ones.
        entries.push_back(
            { info.filePath(), modified.isValid() ? modified : QDateTime::fromMSecsSinceEpoch(0) });
    }
    std::stable_sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.modified > b.modified; });
    QStringList paths;
    for (const Entry& entry : entries) {
        if (paths.size() >= limit)
            break;
        paths.append(entry.path);
    }
    return paths;
}

std::optional<QStringList> tailLines(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = std::max<qint64>(0, file.size());
    // With 1000 bytes and a maximum of 300, reading starts at 700.
    const qint64 start = size > maxBytes ? size - maxBytes : 0;
    file.seek(start);
    QByteArray bytes = file.read(std::max<qint64>(0, size - start));
    if (bytes.isEmpty())
        return std::nullopt;
    // The cut may fall inside a multi-byte character, so the partial line is removed before
    // decoding; otherwise its broken first bytes could fail the whole tail.
    if (start != 0) {
        const qsizetype firstFeed = bytes.indexOf('\n');
        if (firstFeed < 0)
            return QStringList {};
        bytes.remove(0, firstFeed + 1);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text.split(u'\n');
}

} // namespace quorvel::QuotaLogFiles
