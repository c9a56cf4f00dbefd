#pragma once

#include <QString>

class QFileDialog;

namespace quorvel {

// Where a file dialog opens: the folder last chosen for that kind of file while Ombril runs, else
// the user's own folder for it; never the working directory, which for a tray program is
// wherever it was started from.
namespace FileDialogFolder {
enum class Kind {
    pictures, // screenshots and annotated images: Pictures, else Desktop, else home
    documents, // everything else: home
};

QString start(Kind kind);
// A chosen file counts by its folder; a chosen folder counts itself.
void remember(Kind kind, const QString& chosenPath);
// Opens `dialog` in start(kind) and remembers what it is accepted with.
void place(QFileDialog& dialog, Kind kind);
} // namespace FileDialogFolder

} // namespace quorvel
