#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace quorvel {

// The file choosers of the bind-a-key flow: window-modal, non-native dialogs over a window,
// with "Bind" on the confirm button. Each answers exactly once: the chosen paths, or an empty
// list when cancelled or closed.
namespace BindAKeyFlowFileDialogs {

using Answer = std::function<void(const QStringList& paths)>;

// One or more applications (.desktop files), starting in the system's applications folder.
void chooseApplications(QWidget* window, Answer answer);
// One folder.
void chooseFolder(QWidget* window, Answer answer);
// One shell script (or ".command" file).
void chooseShellScript(QWidget* window, Answer answer);

// The name an application file is shown under: its desktop entry's name in the interface
// language, else its file name without the extension.
QString applicationName(const QString& path);
// The file name without its last extension ("backup.command" gives "backup"); a hidden file
// without one keeps its whole name.
QString nameWithoutExtension(const QString& path);
// The folder's own name, extension included; the path itself for the root.
QString folderName(const QString& path);

} // namespace BindAKeyFlowFileDialogs
} // namespace quorvel
