/*
 * Supplies the prompts as real modal dialogs, each built on the stack and run with exec(), so a
 * call returns only once the user has answered. The two save questions share one helper, as do the
 * two file choosers. The functions hold no state of their own: parent and texts come with each
 * call, and only the last used folder is kept, through FileDialogFolder.
 */
#include "app/markdown/MarkdownPrompts.h"

#include "app/views/FileDialogFolder.h"
#include "app/views/NameOnlyFileIconProvider.h"
#include "core/l10n/L10n.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quorvel {
namespace {

MarkdownPrompts::Decision askSaveDiscard(
    QWidget* parent, const QString& title, const QString& body, bool cancellable)
{
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box.setInformativeText(body);
    QPushButton* save = box.addButton(L10n::tr(L10nKey::mdSave), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(L10n::tr(L10nKey::commonDiscard), QMessageBox::DestructiveRole);
    // The Cancel button has the only reject role, so Escape or closing the box counts as clicking
    // it.
    if (cancellable)
        box.addButton(L10n::tr(L10nKey::commonCancel), QMessageBox::RejectRole);
    else
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    box.setDefaultButton(save);
    // Without a Cancel the question stays until one of its two answers is chosen.
    do
        box.exec();
    while (!cancellable && box.clickedButton() != save && box.clickedButton() != discard);
    if (box.clickedButton() == save)
        return MarkdownPrompts::Decision::save;
    // Whatever is neither Save nor Discard counts as cancel, so a dismissed box never discards
    // edits. Without a Cancel button the loop above has already ruled this case out.
    return box.clickedButton() == discard ? MarkdownPrompts::Decision::discard
                                          : MarkdownPrompts::Decision::cancel;
}

// The one file the user chose, or nothing. Built by hand rather than by Qt's static choosers,
// whose dialog lists its folder before an icon provider can be set.
QString chosenPath(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, which callers read as a cancelled choice.
    return dialog.selectedFiles().value(0);
}

} // namespace

MarkdownPrompts MarkdownPrompts::dialogs()
{
    MarkdownPrompts prompts;
    using FileDialogFolder::Kind;
    prompts.chooseOpenPath = [](QWidget* parent, const QString& title) {
        QFileDialog dialog(parent, title);
        NameOnlyFileIconProvider::installOn(dialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Qt splits filters at ";;" and starts with the first, here the Markdown one.
        dialog.setNameFilter(L10n::tr(L10nKey::mdFileFilterMarkdown) + QStringLiteral(";;")
            + L10n::tr(L10nKey::mdFileFilterAll));
        dialog.setDirectory(FileDialogFolder::start(Kind::documents));
        const QString path = chosenPath(dialog);
        FileDialogFolder::remember(Kind::documents, path);
        return path;
    };
    prompts.chooseSavePath = [](QWidget* parent, const QString& suggestedName) {
        QFileDialog dialog(parent);
        NameOnlyFileIconProvider::installOn(dialog);
        // In save mode QFileDialog itself asks before replacing an existing file.
        // MarkdownWindow::writeTo relies on that when the path is not the document's own.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A full path sets both folder and name: "Untitled.md" with a start folder of /home/me
        // opens there with that name filled in. No filter is set, and the HTML and PDF exports use
        // this chooser too.
        dialog.selectFile(QDir(FileDialogFolder::start(Kind::documents)).filePath(suggestedName));
        const QString path = chosenPath(dialog);
        FileDialogFolder::remember(Kind::documents, path);
        return path;
    };
    prompts.askToSave = [](QWidget* parent, const QString& title, const QString& body) {
        return askSaveDiscard(parent, title, body, true);
    };
    prompts.askToSaveBeforeQuit = [](QWidget* parent, const QString& title, const QString& body) {
        return askSaveDiscard(parent, title, body, false);
    };
    prompts.alert = [](QWidget* parent, const QString& message, const QString& detail) {
        QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::NoButton, parent);
        box.setInformativeText(detail);
        // Fixed English: a button of our own, which Qt's catalogue never relabels.
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        box.exec();
    };
    prompts.confirm = [](QWidget* parent, const QString& title, const QString& body, const QString& action) {
        QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
        box.setInformativeText(body);
        QPushButton* act = box.addButton(action, QMessageBox::DestructiveRole);
        // Return keeps the file: losing something takes a deliberate choice.
        box.setDefaultButton(box.addButton(L10n::tr(L10nKey::commonCancel), QMessageBox::RejectRole));
        box.exec();
        // Cancel, Escape and closing the box all give false, on which MarkdownWindow writes
        // nothing.
        return box.clickedButton() == act;
    };
    return prompts;
}

} // namespace quorvel
