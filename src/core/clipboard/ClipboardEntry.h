#pragma once

#include "core/clipboard/ClipboardImageAsset.h"
#include "core/clipboard/ClipboardItemKind.h"
#include "core/clipboard/CompactText.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class JsonStreamWriter;

// One item of the clipboard history. Lists identify an entry by `id`.
struct ClipboardEntry {
    QString id;
    ClipboardItemKind kind = ClipboardItemKind::text;
    CompactText content; // the text, the file path, or the image asset's relative path
    QString preview; // the one-line label shown in lists
    bool pinned = false;
    QDateTime createdAt; // the latest capture of this content, UTC
    std::optional<ClipboardImageAsset> imageAsset;

    void write(JsonStreamWriter& writer) const;

    bool operator==(const ClipboardEntry&) const = default;
};

using ClipboardEntryList = QList<ClipboardEntry>;

} // namespace quorvel
