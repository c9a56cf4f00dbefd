#include "core/clipboard/ClipboardHistoryFile.h"

#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardSetAsideCopies.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/StampedCopy.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"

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

    ClipboardSetAsideCopies copies(folder);
    // Until a save replaces the file, every start finds the same bytes: one copy of them is enough.
    if (const std::optional<QString> copy = copies.identicalCopy(read.bytes))
        return { {}, false, true, L10n::tr(L10nKey::dataFileCopiedAsideNoticeFormat, path, *copy) };
    const StampedCopy::Outcome copy = StampedCopy::write(
        folder.historyDirectory(), QLatin1String(ClipboardHistoryFolder::corruptFilePrefix), now, read.bytes);
    if (!copy.path) {
        SystemLog::write(SystemLog::clipboardHistorySaveFailed,
            QStringLiteral("%1 is unreadable and could not be set aside (%2); the history is kept "
                           "in memory only.")
                .arg(path, copy.error));
        return { {}, false, false, L10n::tr(L10nKey::dataFileUnreadableNoticeFormat, path, copy.error) };
    }
    copies.remember(*copy.path, read.bytes);
    return { {}, false, true, L10n::tr(L10nKey::dataFileCopiedAsideNoticeFormat, path, *copy.path) };
}

QSet<QString> ClipboardHistoryFile::assetNamesInSetAsideFiles(const ClipboardHistoryFolder& folder)
{
    return ClipboardSetAsideCopies(folder).assetNames();
}

} // namespace quorvel
