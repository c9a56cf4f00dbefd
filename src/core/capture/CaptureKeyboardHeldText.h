#pragma once

#include <QString>

namespace quorvel {

// The reason a capture gives when another program kept the keyboard from its overlay, naming
// the program when it is known. The notice that carries it is shown whole: cut, it would lose
// the program's name and what to do.
namespace CaptureKeyboardHeldText {

// In the current language; `program` empty when it cannot be told.
QString reason(const QString& program);
// Whether a notice carries that reason, in the current language or in English.
bool isIn(const QString& notice);

} // namespace CaptureKeyboardHeldText

} // namespace quorvel
