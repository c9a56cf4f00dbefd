/*
 * Carries one screenshot from the user's choice of a path to a file on disk. The dialog's end
 * arrives in a lambda, which either hands the path to write() or ends the save there. Encoding and
 * writing run as one job on m_writes; its outcome comes back to this object, where report() turns
 * it into a status or an alert. A save that succeeds, fails or is cancelled ends in finished().
 */
#include "app/capture/ScreenshotSaver.h"

#include "app/feedback/WarningAlert.h"
#include "app/views/FileDialogFolder.h"
#include "app/views/NameOnlyFileIconProvider.h"
#include "core/capture/ScreenshotPngNormalization.h"
#include "core/foundation/AtomicFile.h"
#include "core/l10n/L10n.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quorvel {

ScreenshotSaver::ScreenshotSaver(Alert alert, QObject* parent)
    : QObject(parent)
    , m_alert(std::move(alert))
{
    if (!m_alert)
        m_alert = &WarningAlert::show;
}

void ScreenshotSaver::save(const QByteArray& imageData)
{
    auto* dialog = new QFileDialog;
    NameOnlyFileIconProvider::installOn(*dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Save Screenshot"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    FileDialogFolder::place(*dialog, FileDialogFolder::Kind::pictures);
    dialog->selectFile(QStringLiteral("Screenshot.png"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The bytes are captured by value, since save() returns before the user has chosen anything.
    connect(dialog, &QFileDialog::finished, this, [this, dialog, imageData](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            write(chosen.first(), imageData);
        else
            emit finished();
    });
    dialog->open();
}

// The job's single value tells three outcomes apart: nullopt when no PNG could be made, an empty
// text when the file was written, and otherwise the reason the write failed.
void ScreenshotSaver::write(const QString& path, const QByteArray& imageData)
{
    // The encoding failure's text is looked up back on the main thread, in the language of the moment.
    m_writes.post<std::optional<QString>>(
        [path, imageData]() -> std::optional<QString> {
            const std::optional<QByteArray> png = ScreenshotPngNormalization::pngData(imageData);
            if (!png)
                return std::nullopt;
            return AtomicFile::write(path, *png).error;
        },
        this,
        [this, path](const std::optional<QString>& writeError) {
            report(path, writeError ? *writeError : L10n::tr(L10nKey::screenshotPNGEncodeFailed));
        });
}

void ScreenshotSaver::report(const QString& path, const QString& failure)
{
    if (!failure.isEmpty())
        m_alert(QStringLiteral("Could not save screenshot."), failure);
    else
        emit statusChanged(
            QStringLiteral("Saved screenshot to ") + QFileInfo(path).fileName() + QLatin1Char('.'));
    emit finished();
}

} // namespace quorvel
