#include "app/clipboard/ClipboardHistoryListModel.h"

#include "core/clipboard/ByteCountText.h"
#include "core/l10n/L10n.h"
#include "core/triggers/ModifierDisplay.h"

namespace quorvel {

void ClipboardHistoryListModel::setRows(const ClipboardEntryList& rows)
{
    beginResetModel();
    m_rows = rows;
    // Thumbnails of entries no longer listed are dropped; the loader's cache keeps them warm.
    QHash<QString, QImage> kept;
    for (const ClipboardEntry& entry : m_rows) {
        if (m_thumbnails.contains(entry.id))
            kept.insert(entry.id, m_thumbnails.value(entry.id));
    }
    m_thumbnails = std::move(kept);
    endResetModel();
}

int ClipboardHistoryListModel::rowOf(const QString& entryID) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == entryID)
            return row;
    }
    return -1;
}

void ClipboardHistoryListModel::setOrderedSelection(const QStringList& ids, const QSet<QString>& changedIDs)
{
    m_orderedIDs = ids;
    for (const QString& id : changedIDs) {
        const int row = rowOf(id);
        if (row >= 0)
            emit dataChanged(index(row), index(row), { OrdinalRole, PickCountRole });
    }
}

void ClipboardHistoryListModel::setThumbnail(const QString& entryID, const QImage& thumbnail)
{
    const int row = rowOf(entryID);
    if (row < 0)
        return;
    m_thumbnails.insert(entryID, thumbnail);
    emit dataChanged(index(row), index(row), { ThumbnailRole });
}

QString ClipboardHistoryListModel::displayPreview(const ClipboardEntry& entry)
{
    switch (entry.kind) {
    case ClipboardItemKind::text:
        return L10n::tr(L10nKey::clipboardPreviewEntryFormat, L10n::tr(L10nKey::pasteText), entry.preview);
    case ClipboardItemKind::fileURL:
        return L10n::tr(L10nKey::clipboardPreviewEntryFormat, L10n::tr(L10nKey::pasteFile), entry.preview);
    case ClipboardItemKind::image:
        break;
    }
    if (!entry.imageAsset)
        return L10n::tr(L10nKey::clipboardPreviewEntryFormat, L10n::tr(L10nKey::pasteImage), entry.preview);
    const ClipboardImageAsset& asset = *entry.imageAsset;
    const QString dimensions = QStringLiteral("%1x%2").arg(asset.width).arg(asset.height);
    const QString format = asset.uniformType == QLatin1String("public.png") ? QStringLiteral("PNG")
        : asset.uniformType == QLatin1String("public.tiff")                 ? QStringLiteral("TIFF")
                                                                            : asset.uniformType;
    return L10n::tr(
        L10nKey::clipboardPreviewImageFormat, dimensions, format, ByteCountText::fileSize(asset.byteCount));
}

QString ClipboardHistoryListModel::rowText(const ClipboardEntry& entry)
{
    const QString text = displayPreview(entry);
    return entry.pinned ? QStringLiteral("📌 ") + text : text;
}

QString ClipboardHistoryListModel::shortcutText(int row)
{
    if (row < 0 || row > 8)
        return {};
    return ModifierDisplay::name(GlobalTriggerModifier::command) + QLatin1Char('+')
        + QString::number(row + 1);
}

int ClipboardHistoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ClipboardHistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !hasRow(index.row()))
        return {};
    const ClipboardEntry& entry = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return rowText(entry);
    case Qt::AccessibleTextRole: {
        // The pick-order badge is drawn only: a screen reader hears it with the row.
        const qsizetype ordinal = m_orderedIDs.indexOf(entry.id) + 1;
        if (ordinal == 0)
            return rowText(entry);
        return QString(rowText(entry) + QStringLiteral(", ")
            + L10n::tr(
                L10nKey::clipboardSelectionOrderAccessibilityFormat, int(ordinal), int(m_orderedIDs.size())));
    }
    case EntryIDRole:
        return entry.id;
    case KindRole:
        return static_cast<int>(entry.kind);
    case ShortcutRole:
        return shortcutText(index.row());
    case OrdinalRole:
        return static_cast<int>(m_orderedIDs.indexOf(entry.id) + 1);
    case PickCountRole:
        return static_cast<int>(m_orderedIDs.size());
    case ThumbnailRole:
        return m_thumbnails.value(entry.id);
    case ImageEntryRole:
        return entry.kind == ClipboardItemKind::image;
    default:
        return {};
    }
}

} // namespace quorvel
