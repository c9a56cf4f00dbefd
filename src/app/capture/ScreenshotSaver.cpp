#include "app/capture/ScreenshotSaver.h"

#include "app/feedback/WarningAlert.h"
#include "app/views/FileDialogFolder.h"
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
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Save Screenshot"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    FileDialogFolder::place(*dialog, FileDialogFolder::Kind::pictures);
    dialog->selectFile(QStringLiteral("Screenshot.png"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    connect(dialog, &QFileDialog::finished, this, [this, dialog, imageData](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            (void)write(chosen.first(), imageData);
        else
            emit finished();
    });
    dialog->open();
}

bool ScreenshotSaver::write(const QString& path, const QByteArray& imageData)
{
    const std::optional<QByteArray> png = ScreenshotPngNormalization::pngData(imageData);
    QString failure;
    if (!png) {
        failure = L10n::tr(L10nKey::screenshotPNGEncodeFailed);
    } else if (const AtomicFile::Outcome outcome = AtomicFile::write(path, *png); !outcome.ok) {
        failure = outcome.error;
    }
    if (!failure.isEmpty())
        m_alert(QStringLiteral("Could not save screenshot."), failure);
    else
        emit statusChanged(
            QStringLiteral("Saved screenshot to ") + QFileInfo(path).fileName() + QLatin1Char('.'));
    emit finished();
    return failure.isEmpty();
}

} // namespace quorvel
