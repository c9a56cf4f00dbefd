/*
 * Fills the class name into four rules with a single arg() call. Colours come from the widget's
 * palette, and the hover rule leaves out checked buttons so that they keep their highlight under
 * the pointer.
 */
#include "app/views/SegmentStyle.h"

namespace quorvel::SegmentStyle {

QString sheet(const QString& buttonClass)
{
    return QStringLiteral("%1 { color: palette(button-text); background: palette(button);"
                          "  border: 1px solid palette(mid); padding: 4px 10px; }"
                          "%1:hover:!checked { background: palette(light); }"
                          "%1:checked { color: palette(highlighted-text); background: palette(highlight);"
                          "  border-color: palette(highlight); }"
                          "%1:disabled { color: palette(mid); }")
        .arg(buttonClass);
}

} // namespace quorvel::SegmentStyle
