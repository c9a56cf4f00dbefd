#pragma once

#include "core/clipboard/ClipboardEntry.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QStringList>

namespace quorvel {

// The rows of the history window: the entries shown, in order, with their row text, the Ctrl
// shortcut of the first nine, their place in the ordered selection and the thumbnails that
// arrived for them (kept by entry id, so a late thumbnail never lands on another entry).
class ClipboardHistoryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        EntryIDRole = Qt::UserRole + 1,
        KindRole,
        ShortcutRole, // "Ctrl+1" … "Ctrl+9", empty from the tenth row on
        OrdinalRole, // 1-based place in the ordered selection; 0 when not picked
        PickCountRole,
        ThumbnailRole, // a QImage, null until one arrived
        ImageEntryRole, // true for image entries (they ask for a thumbnail)
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const ClipboardEntryList& rows);
    const ClipboardEntryList& rows() const { return m_rows; }
    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }
    const ClipboardEntry& entry(int row) const { return m_rows.at(row); }
    int rowOf(const QString& entryID) const;

    // Repaints only the rows of `changedIDs`.
    void setOrderedSelection(const QStringList& ids, const QSet<QString>& changedIDs);
    void setThumbnail(const QString& entryID, const QImage& thumbnail);
    bool hasThumbnail(const QString& entryID) const { return m_thumbnails.contains(entryID); }

    // The row text without the pin mark.
    static QString displayPreview(const ClipboardEntry& entry);
    // The row text as shown: pinned entries start with the pin mark.
    static QString rowText(const ClipboardEntry& entry);
    static QString shortcutText(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // Tells the view the rows inserted and removed; false (nothing changed) when kept entries moved.
    bool updateInPlace(const ClipboardEntryList& rows);

    ClipboardEntryList m_rows;
    QStringList m_orderedIDs;
    QHash<QString, QImage> m_thumbnails;
};

} // namespace quorvel
