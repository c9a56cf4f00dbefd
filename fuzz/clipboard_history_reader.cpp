// Feeds arbitrary bytes to the clipboard history reader: it must never crash, the store built
// from what it reads must keep its limits, asset paths must stay inside the assets folder, and
// whatever it reads must survive a write and a second read unchanged, also with a U+FEFF put
// before each of its texts (a character there, not a byte-order mark).
#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardHistoryStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ClipboardEntryList> entries = ClipboardHistoryCodec::decode(bytes);
    if (!entries)
        return 0;

    const ClipboardHistoryStore store(*entries, 5, 2, 1000);
    qint64 unpinned = 0;
    for (const ClipboardEntry& entry : store.entries())
        unpinned += entry.pinned ? 0 : 1;
    if (unpinned > store.capacity())
        std::abort();
    (void)store.filtered(entries->isEmpty() ? QString() : entries->first().preview.left(3));

    static const ClipboardHistoryFolder folder(QStringLiteral("/nonexistent/quorvel/clipboard-history.json"));
    for (const QString& path : store.referencedImageRelativePaths()) {
        const std::optional<QString> resolved = folder.assetPath(path);
        if (resolved && !resolved->startsWith(folder.assetsDirectory()))
            std::abort();
    }

    const std::optional<ClipboardEntryList> reread
        = ClipboardHistoryCodec::decode(ClipboardHistoryCodec::encode(*entries));
    if (!reread || *reread != *entries)
        std::abort();

    const QString mark(QChar(0xFEFF));
    ClipboardEntryList marked = *entries;
    for (ClipboardEntry& entry : marked) {
        // What copy-back writes is the text the file holds.
        if (CompactText(entry.content.toString()) != entry.content)
            std::abort();
        entry.id.prepend(mark);
        entry.content = CompactText(QString(mark + entry.content.toString()));
        entry.preview.prepend(mark);
        if (entry.imageAsset) {
            entry.imageAsset->relativePath.prepend(mark);
            entry.imageAsset->sha256.prepend(mark);
            entry.imageAsset->uniformType.prepend(mark);
        }
    }
    const std::optional<ClipboardEntryList> markedReread
        = ClipboardHistoryCodec::decode(ClipboardHistoryCodec::encode(marked));
    if (!markedReread || *markedReread != marked)
        std::abort();
    return 0;
}
