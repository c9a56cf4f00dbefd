/*
 * Builds the whole sheet in the constructor: title, form, then a right-aligned row with Cancel and
 * Save. Cancel closes the dialog by itself through reject, while Save only emits saveRequested, so
 * the sheet stays open until its listener closes it.
 */
#include "app/expiry/ExpiryFormSheet.h"

#include "app/views/SystemFont.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

ExpiryFormSheet::ExpiryFormSheet(const QString& title, const std::optional<TrackedExpiry>& entry,
    ExpiryAddForm::ClipboardText clipboardText, QWidget* dashboard)
    : QDialog(dashboard, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_form(new ExpiryAddForm(entry, std::move(clipboardText), this))
{
    setObjectName(QStringLiteral("expiry-sheet"));
    setWindowTitle(title);
    // Holds input back from the dashboard under the sheet but leaves unrelated windows usable.
    setWindowModality(Qt::WindowModal);
    resize(420, 400);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setFont(systemFont(15, QFont::DemiBold));
    auto* cancel = new QPushButton(L10n::tr(L10nKey::expiryCancel), this);
    cancel->setObjectName(QStringLiteral("expiry-sheet-cancel"));
    auto* save = new QPushButton(L10n::tr(L10nKey::expirySave), this);
    save->setObjectName(QStringLiteral("expiry-sheet-save"));
    // Return saves from any field; Escape cancels (the dialog's own reject).
    save->setDefault(true);
    save->setAutoDefault(true);
    // Push buttons in a dialog are auto-default unless told otherwise, so a focused Cancel would
    // take Return for itself. With this off, Return stays with Save.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &ExpiryFormSheet::saveRequested);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 18, 20, 18);
    outer->setSpacing(14);
    outer->addWidget(titleLabel);
    outer->addWidget(m_form);
    outer->addLayout(buttons);
    m_form->setFocus();
}

} // namespace quorvel
