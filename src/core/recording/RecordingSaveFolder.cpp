#include "core/recording/RecordingSaveFolder.h"

#include <QFileInfo>

namespace quorvel {

QString RecordingSaveFolder::choose(
    const std::optional<QString>& chosen, const QString& desktop, const QString& videos, const QString& home)
{
    if (chosen) {
        const QString expanded = chosen->startsWith(u'~') ? home + chosen->mid(1) : *chosen;
        if (QFileInfo(expanded).isDir())
            return expanded;
    }
    for (const QString& folder : { desktop, videos }) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return home;
}

} // namespace quorvel
