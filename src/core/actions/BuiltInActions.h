#pragma once

#include "core/actions/BuiltInActionDescriptor.h"

#include <QList>
#include <QSet>
#include <QString>

namespace quorvel {

// The fixed table of the 50 built-in actions. Every value is built once, on first use, and may
// then be read from any thread.
namespace BuiltInActions {

// In table order: seeds, catalogue and search results follow it.
const QList<BuiltInActionDescriptor>& all();

// The row whose id equals `id` exactly (case-sensitive, no trimming), or null. The pointer
// stays valid for the whole process.
const BuiltInActionDescriptor* descriptor(const QString& id);

// Captures after which focus returns to the previous application and whose working messages
// speak of a screenshot. The shaped captures are not members.
const QSet<QString>& screenCaptureActionIDs();

// Captures that show the interactive selection overlay; a direct-key hotkey keeps the display
// image frozen at the key press only for these.
const QSet<QString>& interactiveOverlayCaptureActionIDs();

} // namespace BuiltInActions
} // namespace quorvel
