/*
 * Opens the dialogs that pick applications, a folder or a shell script for a key, and derives the
 * name shown for a picked path. A chooser first deals with a missing window, then takes the common
 * dialog from makeDialog, narrows it with a filter or start folder and hands it to openAndAnswer.
 * That call returns without waiting, and the paths arrive later through the answer. The naming
 * functions use no dialog and work on a plain path.
 */
#include "app/editor/BindAKeyFlowFileDialogs.h"

#include "app/views/FileDialogFolder.h"
#include "app/views/NameOnlyFileIconProvider.h"
#include "app/views/ProductAppearance.h"
#include "core/l10n/L10n.h"
#include "core/panel/AppCatalog.h"
#include "core/panel/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

#include <memory>

namespace quorvel::BindAKeyFlowFileDialogs {
namespace {

// A desktop entry is a few kilobytes; anything far larger is not one worth reading for a name.
constexpr qint64 largestDesktopEntry = 1 << 20;
const QString systemApplicationsFolder = QStringLiteral("/usr/share/applications");

QString filterText(const char* mimeTypeName, QStringList patterns)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromLatin1(mimeTypeName));
    const QString name
        = type.isValid() && !type.comment().isEmpty() ? type.comment() : QString::fromLatin1(mimeTypeName);
    // chooseShellScript adds "*.command" without checking whether the MIME type already lists it,
    // so repeats are dropped here.
    patterns.removeDuplicates();
    return name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QFileDialog* makeDialog(QWidget* window, QFileDialog::FileMode mode)
{
    auto* dialog = new QFileDialog(window);
    NameOnlyFileIconProvider::installOn(*dialog);
    dialog->setObjectName(QStringLiteral("BindAKeyFlowFileDialog"));
    ProductAppearance::applyDark(dialog);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog frees itself once closed, so callers must not keep the pointer beyond
    // openAndAnswer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(mode);
    dialog->setLabelText(QFileDialog::Accept, L10n::tr(L10nKey::settingsBindAction));
    dialog->setLabelText(QFileDialog::Reject, L10n::tr(L10nKey::commonCancel));
    return dialog;
}

// Answers once: the selection on acceptance, an empty list on any other end, including the
// dialog going away with its window.
void openAndAnswer(QFileDialog* dialog, Answer answer)
{
    // Both handlers share this one answer. Each swaps it for an empty function before calling it,
    // so whichever runs second finds nothing to call, even if the answer itself brings the dialog
    // down.
    auto pending = std::make_shared<Answer>(std::move(answer));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, pending](int result) {
        if (Answer take = std::exchange(*pending, {}))
            take(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    // When destroyed is emitted the QFileDialog part is already gone, so this handler holds only
    // the pending answer and never touches the dialog.
    QObject::connect(dialog, &QObject::destroyed, [pending] {
        if (Answer take = std::exchange(*pending, {}))
            take({});
    });
    dialog->open();
}

// True means the empty answer has already been given and the caller must return. On false the
// answer is untouched and can still be moved into openAndAnswer.
bool answerEmptyWithoutWindow(QWidget* window, const Answer& answer)
{
    if (window)
        return false;
    if (answer)
        answer({});
    return true;
}

} // namespace

void chooseApplications(QWidget* window, Answer answer)
{
    if (answerEmptyWithoutWindow(window, answer))
        return;
    QFileDialog* dialog = makeDialog(window, QFileDialog::ExistingFiles);
    dialog->setWindowTitle(L10n::tr(L10nKey::settingsBindAppGroupMessage));
    dialog->setNameFilter(filterText("application/x-desktop", { QStringLiteral("*.desktop") }));
    dialog->setDirectory(
        QFileInfo(systemApplicationsFolder).isDir() ? systemApplicationsFolder : QDir::homePath());
    openAndAnswer(dialog, std::move(answer));
}

void chooseFolder(QWidget* window, Answer answer)
{
    if (answerEmptyWithoutWindow(window, answer))
        return;
    QFileDialog* dialog = makeDialog(window, QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    FileDialogFolder::place(*dialog, FileDialogFolder::Kind::documents);
    openAndAnswer(dialog, std::move(answer));
}

void chooseShellScript(QWidget* window, Answer answer)
{
    if (answerEmptyWithoutWindow(window, answer))
        return;
    QFileDialog* dialog = makeDialog(window, QFileDialog::ExistingFile);
    QStringList patterns
        = QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-shellscript")).globPatterns();
    // An unknown MIME type has no patterns. The filter then reads "application/x-shellscript (*.sh
    // *.command)", because filterText also falls back to the type's name.
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*.sh"));
    patterns.append(QStringLiteral("*.command"));
    dialog->setNameFilter(filterText("application/x-shellscript", patterns));
    FileDialogFolder::place(*dialog, FileDialogFolder::Kind::documents);
    openAndAnswer(dialog, std::move(answer));
}

QString applicationName(const QString& path)
{
    // Only a regular file is read: a pipe or device named like an entry could block.
    QFile file(path);
    // The checks run left to right, so the file is opened only after its kind and size have
    // passed. A missing, oversized or unparsable file, or a blank entry name, ends at the file
    // name below.
    if (QFileInfo(path).isFile() && file.size() <= largestDesktopEntry && file.open(QIODevice::ReadOnly)) {
        if (const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.readAll())) {
            const QString name = entry->localizedName(AppCatalog::localeFor(L10n::current())).trimmed();
            if (!name.isEmpty())
                return name;
        }
    }
    return nameWithoutExtension(path);
}

QString nameWithoutExtension(const QString& path)
{
    // A leading dot starts a hidden file's name, not an extension: ".backup" keeps its name.
    const QFileInfo file(path);
    // Only the last extension goes: "org.example.App.desktop" gives "org.example.App".
    const QString name = file.completeBaseName();
    return name.isEmpty() ? file.fileName() : name;
}

QString folderName(const QString& path)
{
    // cleanPath drops a trailing slash, which would otherwise leave an empty file name:
    // "/srv/site.old/" gives "site.old". "/" still gives an empty name, so the path itself is
    // returned.
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace quorvel::BindAKeyFlowFileDialogs
