#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel {

// Names of recordings: "Ombril Recording yyyy-MM-dd HH.mm.ss.mov" in local time, ASCII digits and
// a 24-hour clock whatever the locale.
class RecordingOutputNaming {
public:
    static QString fileName(const QDateTime& date);
    // The `attempt`-th name to try for a new file: the name itself first, then "<stem> 2.<ext>",
    // "<stem> 3.<ext>"…, so a taken name never costs an earlier recording.
    static QString numberedFileName(const QString& fileName, int attempt);
    // The same name with its extension replaced by `extension` (no dot).
    static QString withExtension(const QString& fileName, const QString& extension);
};

} // namespace quorvel
