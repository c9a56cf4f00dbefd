#pragma once

#include "core/clipboard/AutoPasteCoordinator.h"

#include <functional>

class QMessageBox;
class QWidget;

namespace quorvel {

// The one-time explanation when auto-paste cannot send its keystroke. What is missing is the X
// server's XTEST extension, not a setting the user can switch, so no desktop settings page would
// help: the alert says so and only acknowledges. `answered` learns that no settings were asked
// for.
namespace AutoPasteAlert {
QMessageBox* open(
    AutoPasteCoordinator::Explanation explanation, QWidget* parent, std::function<void(bool)> answered);
} // namespace AutoPasteAlert

} // namespace quorvel
