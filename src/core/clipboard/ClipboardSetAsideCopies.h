#pragma once

#include "core/clipboard/ClipboardHistoryFolder.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The unreadable history files set aside as "clipboard-history-corrupt-<time>.json", and what a
// start needs of them: the asset names they mention, which every clean-up keeps so that
// recovering a copy by hand also finds its images, and whether one already holds the content
// about to be set aside. A copy may weigh as much as the fullest history, and several of them
// read whole at every start would hold up the panel: each is read once, a piece at a time, and
// what was found is remembered in "clipboard-history-set-aside-index.json" beside them, keyed by the
// copy's name, size and modification time. A copy changed since (recovered by hand, say) is
// read again; a lost or damaged index is rebuilt from the copies, and so is each entry that does
// not carry the seal it was written with (edited by hand, say): only what this program wrote may
// let an image go.
class ClipboardSetAsideCopies {
public:
    static constexpr const char* indexFileName = "clipboard-history-set-aside-index.json";

    explicit ClipboardSetAsideCopies(ClipboardHistoryFolder folder);

    // The asset file names ("<sha256>.png") the copies mention.
    QSet<QString> assetNames();
    // The copy that holds exactly `bytes`, when there is one. Only copies of the same size are
    // compared, by a digest remembered with them.
    std::optional<QString> identicalCopy(QByteArrayView bytes);
    // Learns a copy just written with `bytes`, so that no start reads it again.
    void remember(const QString& copyPath, QByteArrayView bytes);

    // The asset names mentioned in `text`, a part of a history file.
    static QSet<QString> assetNamesIn(QByteArrayView text);

private:
    struct Copy {
        qint64 size = -1;
        qint64 modifiedNanoseconds = 0;
        quint64 digest = 0;
        QStringList assetNames;
        bool operator==(const Copy&) const = default;
    };

    // Every copy now in the folder, read where the index does not know it as it is.
    QHash<QString, Copy> currentCopies();
    std::optional<Copy> readCopy(const QString& path) const;
    QHash<QString, Copy> readIndex() const;
    void writeIndex(const QHash<QString, Copy>& copies) const;

    ClipboardHistoryFolder m_folder;
};

} // namespace quorvel
