/*
 * Swallows a separator typed straight after that same separator and hands other keys to the stock
 * date editor.
 */
#include "app/expiry/ExpiryDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quorvel {

ExpiryDateEdit::ExpiryDateEdit(QWidget* parent)
    : QDateTimeEdit(parent)
{
}

void ExpiryDateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool plainSymbol = typed.size() == 1 && !typed.front().isLetterOrNumber()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plainSymbol) {
        const QLineEdit* line = lineEdit();
        // A selected part is measured from its start, as the cursor may stand at its end: with 12
        // selected in 2026-12-16, at is 5 and the character before it the hyphen.
        const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        // Already past that separator: the part before it is done, nothing to skip.
        if (at > 0 && line->text().at(at - 1) == typed.front()) {
            event->accept();
            return;
        }
    }
    QDateTimeEdit::keyPressEvent(event);
}

} // namespace quorvel
