/*
 * Caps the width the height is computed for: offered 500 with a maximum of 300, it answers for
 * 300.
 */
#include "app/views/WrappingLabel.h"

#include <algorithm>

namespace quorvel {

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

int WrappingLabel::heightForWidth(int width) const
{
    return QLabel::heightForWidth(std::min(width, maximumWidth()));
}

} // namespace quorvel
