#include "clipboard/ClipboardHistoryFile.h"

#include "clipboard/ClipboardHistoryCodec.h"
#include "foundation/StampedCopy.h"
#include "foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorvel {

ClipboardHistoryFile::Loaded ClipboardHistoryFile::load(
    const ClipboardHistoryFolder& folder, const QDateTime& now)
{
    const QString& path = folder.historyFilePath();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};

    QFile file(path);
    QByteArray bytes;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        bytes = file.readAll();
        read = file.error() == QFileDevice::NoError;
    }
    if (read) {
        if (std::optional<ClipboardEntryList> entries = ClipboardHistoryCodec::decode(bytes))
            return { std::move(*entries), true, true };
    }

    if (!read) {
        SystemLog::write(SystemLog::clipboardHistorySaveFailed,
            QStringLiteral("Could not read %1 (%2); the history is kept in memory only.")
                .arg(path, file.errorString()));
        return { {}, false, false };
    }
    const StampedCopy::Outcome copy = StampedCopy::write(
        folder.historyDirectory(), QLatin1String(ClipboardHistoryFolder::corruptFilePrefix), now, bytes);
    if (!copy.path) {
        SystemLog::write(SystemLog::clipboardHistorySaveFailed,
            QStringLiteral("%1 is unreadable and could not be set aside (%2); the history is kept "
                           "in memory only.")
                .arg(path, copy.error));
        return { {}, false, false };
    }
    return { {}, false, true };
}

QSet<QString> ClipboardHistoryFile::assetNamesInSetAsideFiles(const ClipboardHistoryFolder& folder)
{
    static const QRegularExpression assetName(QStringLiteral("[0-9a-f]{64}\\.(?:png|tiff)"));
    const QDir directory(folder.historyDirectory());
    const QStringList copies = directory.entryList(
        { QLatin1String(ClipboardHistoryFolder::corruptFilePrefix) + QLatin1String("*.json") },
        QDir::Files | QDir::Hidden);
    QSet<QString> names;
    for (const QString& name : copies) {
        QFile copy(directory.filePath(name));
        if (!copy.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(copy.readAll());
        for (QRegularExpressionMatchIterator it = assetName.globalMatch(text); it.hasNext();)
            names.insert(it.next().captured());
    }
    return names;
}

} // namespace quorvel
