/*
 * Builds the dialog shown when auto-paste cannot send its keystroke and returns it without waiting
 * for an answer; closing it in whatever way reports false through the callback.
 */
#include "app/clipboard/AutoPasteAlert.h"

#include "core/l10n/L10n.h"

#include <QMessageBox>
#include <QPushButton>

namespace quorvel::AutoPasteAlert {

QMessageBox* open(
    AutoPasteCoordinator::Explanation explanation, QWidget* parent, std::function<void(bool)> answered)
{
    auto* alert = new QMessageBox(QMessageBox::Information, L10n::tr(L10nKey::autoPasteAlertTitle),
        L10n::tr(explanation == AutoPasteCoordinator::Explanation::singlePick
                ? L10nKey::autoPasteAlertBody
                : L10nKey::clipboardSequenceAccessibilityBody),
        QMessageBox::NoButton, parent);
    alert->setObjectName(QStringLiteral("QuorvelAutoPasteAlert"));
    alert->setDefaultButton(alert->addButton(L10n::tr(L10nKey::commonOK), QMessageBox::AcceptRole));
    // The dialog frees itself once closed, so the returned pointer must not be used past that
    // point.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        alert, &QMessageBox::finished, alert, [answered = std::move(answered)] { answered(false); });
    alert->open();
    return alert;
}

} // namespace quorvel::AutoPasteAlert
