/*
 * Feeds the history list from an ordered copy of the entries and tells the view as little as it
 * can about a change. New rows are first merged as removals and insertions, with a full reset as
 * the fallback when kept entries changed their order. Pick order and thumbnails are stored by
 * entry id rather than by row, so they stay right when rows shift, and data() joins them to the
 * row on request. Their setters store the new state before they signal, because the view reads it
 * back through data().
 */
#include "app/clipboard/ClipboardHistoryListModel.h"

#include "core/clipboard/ByteCountText.h"
#include "core/l10n/L10n.h"
#include "core/triggers/ModifierDisplay.h"

#include <QSet>

namespace quorvel {

void ClipboardHistoryListModel::setRows(const ClipboardEntryList& rows)
{
    // A reset on every copy would let the view and its accessibility objects start over each time;
    // rows inserted and removed keep what still stands.
    if (!updateInPlace(rows)) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // Thumbnails of entries no longer listed are dropped; the loader's cache keeps them warm.
    QHash<QString, QImage> kept;
    for (const ClipboardEntry& entry : m_rows) {
        if (m_thumbnails.contains(entry.id))
            kept.insert(entry.id, m_thumbnails.value(entry.id));
    }
    m_thumbnails = std::move(kept);
}

// Works by comparing id sets. From A B C to D A C, the kept ids A and C are in the same order, so
// B is removed at row 1 and D is inserted at row 0. From A B to B A the order differs, and the
// caller has to reset.
bool ClipboardHistoryListModel::updateInPlace(const ClipboardEntryList& rows)
{
    QSet<QString> oldIDs;
    for (const ClipboardEntry& entry : m_rows)
        oldIDs.insert(entry.id);
    QSet<QString> newIDs;
    for (const ClipboardEntry& entry : rows)
        newIDs.insert(entry.id);
    // Only insertions and removals are told row by row; entries that changed places take a reset.
    QStringList staying;
    for (const ClipboardEntry& entry : m_rows) {
        if (newIDs.contains(entry.id))
            staying.append(entry.id);
    }
    qsizetype next = 0;
    for (const ClipboardEntry& entry : rows) {
        // next moves on only for kept entries. The check is finished before the first signal, so a
        // false answer leaves the model untouched.
        if (oldIDs.contains(entry.id) && (next >= staying.size() || staying.at(next++) != entry.id))
            return false;
    }
    // Runs are removed from the bottom up, so the row numbers still to be visited do not shift.
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        qsizetype first = last;
        while (first >= 0 && !newIDs.contains(m_rows.at(first).id))
            --first;
        if (first == last)
            continue;
        beginRemoveRows({}, int(first + 1), int(last));
        m_rows.remove(first + 1, last - first);
        endRemoveRows();
        // first is a kept row or -1 by now, so the loop's decrement goes on from there and skips
        // the removed run.
        last = first + 1;
    }
    // Going top down, the rows above first already stand at their final places, so a position in
    // rows is also the right insert position in m_rows.
    for (qsizetype first = 0; first < rows.size(); ++first) {
        qsizetype end = first;
        while (end < rows.size() && !oldIDs.contains(rows.at(end).id))
            ++end;
        if (end == first)
            continue;
        beginInsertRows({}, int(first), int(end - 1));
        for (qsizetype at = first; at < end; ++at)
            m_rows.insert(at, rows.at(at));
        endInsertRows();
        first = end - 1;
    }
    // Kept rows may have new texts (a pin) and new shortcuts (their place moved).
    m_rows = rows;
    // An empty model has no first or last index to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size() - 1)));
    return true;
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
    // A thumbnail whose entry has since left the list is dropped, or it would sit in the hash
    // until the next setRows.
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
    // An image without asset details has no size or format to show and falls back to its stored
    // preview text.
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
    // Rows 0 to 8 map to the digits 1 to 9; from row 9 on there is no single digit left.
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
