#pragma once

#include <QString>

namespace quorvel::SegmentStyle {

// The style of a row of joined, checkable buttons of one class (QPushButton, QToolButton): the
// checked ones filled with the accent colour, so that what is selected is plain to see in any
// palette.
QString sheet(const QString& buttonClass);

} // namespace quorvel::SegmentStyle
