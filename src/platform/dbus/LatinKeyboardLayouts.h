#pragma once

#include <QString>

namespace quorvel {

// Keyboard layouts by their XKB name, as input method frameworks name them.
namespace LatinKeyboardLayouts {

// True for a layout whose base level types ASCII letters ("us", "de", "fr"); false for one
// that types another script ("ru", "gr", "ara") and for an empty name.
bool typesASCII(const QString& layout);

} // namespace LatinKeyboardLayouts

} // namespace quorvel
