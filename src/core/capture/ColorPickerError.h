/*
 * Holds a failure code for the colour picker and turns it into message text on request; two errors
 * are equal when their codes are.
 */
#pragma once

#include <QString>

namespace quorvel {

// Why the colour picker closed without a colour; fixed English descriptions.
struct ColorPickerError {
    enum class Case {
        noScreens,
        displayUnavailable,
        screenCaptureUnavailable,
        bitmapUnavailable,
        pixelUnavailable
    };

    // A default-constructed error therefore reports the pixel failure, the same text description()
    // falls back to.
    Case which = Case::pixelUnavailable;

    QString description() const
    {
        // There is no default label, so compilers that check enum switches can point out a newly
        // added case without a text.
        switch (which) {
        case Case::noScreens:
            return QStringLiteral("No display is available for color picking.");
        case Case::displayUnavailable:
            return QStringLiteral("Could not identify the display for color picking.");
        case Case::screenCaptureUnavailable:
            return QStringLiteral(
                "Could not read screen pixels. The X server did not hand over the screen's pixels.");
        case Case::bitmapUnavailable:
            return QStringLiteral("Could not prepare screen pixels for color picking.");
        case Case::pixelUnavailable:
            // Leaves the switch for the shared return below, which also gives a value outside the
            // enumerators a text.
            break;
        }
        return QStringLiteral("Could not read the selected pixel.");
    }

    friend bool operator==(const ColorPickerError&, const ColorPickerError&) = default;
};

} // namespace quorvel
