#include "app/capture/ScreenshotSaver.h"

#include "app/feedback/WarningAlert.h"
#include "app/views/FileDialogFolder.h"
#include "core/capture/ScreenshotPngNormalization.h"
#include "core/foundation/AtomicFile.h"
#include "core/l10n/L10n.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quorvel {

ScreenshotSaver::ScreenshotSaver(Hooks hooks)
    : m_hooks(std::move(hooks))
{
    if (!m_hooks.alert) {
        m_hooks.alert = &WarningAlert::show;
    }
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
    const Hooks hooks = m_hooks;
    QObject::connect(dialog, &QFileDialog::finished, dialog, [this, dialog, imageData, hooks](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            (void)write(chosen.first(), imageData);
        else if (hooks.done)
            hooks.done();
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
        m_hooks.alert(QStringLiteral("Could not save screenshot."), failure);
    else if (m_hooks.setStatus)
        m_hooks.setStatus(
            QStringLiteral("Saved screenshot to ") + QFileInfo(path).fileName() + QLatin1Char('.'));
    if (m_hooks.done)
        m_hooks.done();
    return failure.isEmpty();
}

} // namespace quorvel
