#pragma once

#include "app/expiry/ExpiryAddForm.h"

#include <QDialog>

namespace quorvel {

// The add and edit sheet over the dashboard: a title, the form, Cancel (Escape) and Save
// (Return). Save only asks: the dashboard decides whether the sheet may close, so nothing the
// user typed is lost to a save that failed.
class ExpiryFormSheet : public QDialog {
    Q_OBJECT

public:
    ExpiryFormSheet(const QString& title, const std::optional<TrackedExpiry>& entry,
        ExpiryAddForm::ClipboardText clipboardText, QWidget* dashboard);

    ExpiryAddForm& form() const { return *m_form; }

signals:
    void saveRequested();

private:
    ExpiryAddForm* m_form;
};

} // namespace quorvel
