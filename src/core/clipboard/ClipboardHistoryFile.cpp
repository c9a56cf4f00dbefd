#include "core/clipboard/ClipboardHistoryFile.h"

#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/StampedCopy.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"

#include <QDir>
#include <QRegularExpression>

namespace quorvel {

ClipboardHistoryFile::Loaded ClipboardHistoryFile::load(
    const ClipboardHistoryFolder& folder, const QDateTime& now)
{
    const QString& path = folder.historyFilePath();
    const DataFile::Read read = DataFile::read(path, largestFileBytes);
    if (!read.exists())
        return {};
    if (read.state != DataFile::State::read) {
        SystemLog::write(SystemLog::clipboardHistorySaveFailed,
            QStringLiteral("%1 The history is kept in memory only.").arg(read.error));
        return { {}, false, false, L10n::tr(L10nKey::dataFileUnreadableNoticeFormat, path, read.error) };
    }
    if (std::optional<ClipboardEntryList> entries = ClipboardHistoryCodec::decode(read.bytes))
        return { std::move(*entries), true, true, {} };

    const QString prefix = QLatin1String(ClipboardHistoryFolder::corruptFilePrefix);
    // Until a save replaces the file, every start finds the same bytes: one copy of them is enough.
    if (const std::optional<QString> copy
        = StampedCopy::identicalCopy(folder.historyDirectory(), prefix, read.bytes))
        return { {}, false, true, L10n::tr(L10nKey::dataFileCopiedAsideNoticeFormat, path, *copy) };
    const StampedCopy::Outcome copy = StampedCopy::write(folder.historyDirectory(), prefix, now, read.bytes);
    if (!copy.path) {
        SystemLog::write(SystemLog::clipboardHistorySaveFailed,
            QStringLiteral("%1 is unreadable and could not be set aside (%2); the history is kept "
                           "in memory only.")
                .arg(path, copy.error));
        return { {}, false, false, L10n::tr(L10nKey::dataFileUnreadableNoticeFormat, path, copy.error) };
    }
    return { {}, false, true, L10n::tr(L10nKey::dataFileCopiedAsideNoticeFormat, path, *copy.path) };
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
        const DataFile::Read copy = DataFile::read(directory.filePath(name), largestFileBytes);
        if (copy.state != DataFile::State::read)
            continue;
        const QString text = QString::fromUtf8(copy.bytes);
        for (QRegularExpressionMatchIterator it = assetName.globalMatch(text); it.hasNext();)
            names.insert(it.next().captured());
    }
    return names;
}

} // namespace quorvel
