#pragma once

#include <QString>

namespace quorvel {

// Menu items and buttons take a single "&" for a keyboard mnemonic; our texts mean the
// character itself ("Feedback & Help…"), so every such text goes through here.
namespace MenuText {
QString literal(const QString& text);
} // namespace MenuText

} // namespace quorvel
