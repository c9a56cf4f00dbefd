/*
 * A combo box whose wheel turns and plain navigation keys go through step(), which lands only on
 * items that choosable() accepts. Keys with Alt or Ctrl, and the keys of an editable box, are left
 * to QComboBox.
 */
#include "app/views/DeliberatePopUp.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <cstdlib>

namespace quorvel {

DeliberatePopUp::DeliberatePopUp(QWidget* parent)
    : QComboBox(parent)
{
    // The wheel must not take the focus on its way past, or the next notch would change the choice.
    setFocusPolicy(Qt::StrongFocus);
}

void DeliberatePopUp::markCommand(int index)
{
    setItemData(index, true, commandRole);
}

bool DeliberatePopUp::choosable(int index) const
{
    const QModelIndex item = model()->index(index, modelColumn(), rootModelIndex());
    // QComboBox marks its separators with this accessible description, so they are recognised by
    // it.
    return (model()->flags(item) & Qt::ItemIsEnabled) && !item.data(commandRole).toBool()
        && item.data(Qt::AccessibleDescriptionRole).toString() != QLatin1String("separator");
}

bool DeliberatePopUp::step(int steps)
{
    const int direction = steps > 0 ? 1 : -1;
    int index = currentIndex();
    // Holds the last choosable item reached, so too large a step stops at the end. From A in A,
    // command, B, C, two steps give C, and so do five.
    int found = -1;
    for (int remaining = std::abs(steps); remaining > 0; --remaining) {
        int next = index + direction;
        while (next >= 0 && next < count() && !choosable(next))
            next += direction;
        if (next < 0 || next >= count())
            break;
        index = found = next;
    }
    if (found < 0)
        return false;
    setCurrentIndex(found);
    // setCurrentIndex() does not emit activated, which listeners expect for a user's choice.
    emit activated(found);
    return true;
}

void DeliberatePopUp::wheelEvent(QWheelEvent* event)
{
    // Whole notches only: a delta of 240 gives 2, while 60 gives 0 and is ignored, so the parent
    // can scroll. Turning up is positive but means an earlier item, hence the minus below.
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (!hasFocus() || notches == 0) {
        event->ignore();
        return;
    }
    step(-notches);
    event->accept();
}

void DeliberatePopUp::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (plain && !isEditable()) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            step(-1);
            return;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            step(1);
            return;
        case Qt::Key_Home:
            // As many steps as there are items always suffices to reach the first choosable one.
            step(-count());
            return;
        case Qt::Key_End:
            step(count());
            return;
        default:
            break;
        }
    }
    QComboBox::keyPressEvent(event);
}

} // namespace quorvel
