#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorvel {

// Key codes of physical key positions on a US keyboard, as the X server numbers them (evdev
// codes plus 8). Global chords and gestures are bound to positions, not to what the current
// layout types there, so Super+G stays on the same key with a German or Russian layout.
namespace PhysicalKeyCodes {

inline constexpr quint8 escape = 9;
inline constexpr quint8 space = 65;
inline constexpr quint8 capsLock = 66;
inline constexpr quint8 leftShift = 50;
inline constexpr quint8 rightShift = 62;
inline constexpr quint8 leftControl = 37;
inline constexpr quint8 rightControl = 105;
inline constexpr quint8 leftAlt = 64;
inline constexpr quint8 rightAlt = 108;
inline constexpr quint8 leftSuper = 133;
inline constexpr quint8 rightSuper = 134;

// The code of one of the 36 direct keys (a to z, 0 to 9; upper case accepted); nothing for
// any other text.
std::optional<quint8> forDirectKey(const QString& key);
// The lower-case direct key at a code; nothing when the code is not one of the 36.
std::optional<QString> directKey(quint8 keyCode);

} // namespace PhysicalKeyCodes

} // namespace quorvel
