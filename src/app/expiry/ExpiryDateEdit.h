#pragma once

#include <QDateTimeEdit>

namespace quorvel {

// A day picker that takes a date typed the way it is shown, 2026-12-16 as well as 20261216.
// The stock editor moves on to the next part by itself once a part is full; the separator typed
// right after would then skip one part more and put the month into the day.
class ExpiryDateEdit : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit ExpiryDateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quorvel
