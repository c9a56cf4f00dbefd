#pragma once

#include "core/capture/CaptureWindowDescriptor.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace quorvel {

// Which of the listed windows are menus or pop-ups of the frontmost application.
namespace CaptureTransientWindowDetector {

inline constexpr int transientLayer = 101;

// The stacking band of an X11 window: menus, pop-ups and combo lists, and every
// override-redirect window (the window manager never sees those), sit in the transient band;
// docks, desktops and notifications belong to no application window (nothing); all else is 0.
std::optional<int> layer(bool overrideRedirect, const QStringList& windowTypes);

// The ids of the windows of the frontmost owner (else of the first ordinary visible window's
// owner) in the transient band, visible and at least 8 by 8; never those of `ownPID`.
QSet<quint32> transientWindowIDs(
    const QList<CaptureWindowDescriptor>& windows, std::optional<qint64> frontmostOwnerPID, qint64 ownPID);

// Whether a window in the transient band, visible and at least 8 by 8, belongs to another
// process than `ownPID` or to none known: an open menu of any other application or of the
// window manager.
bool otherTransientWindowShown(const QList<CaptureWindowDescriptor>& windows, qint64 ownPID);

} // namespace CaptureTransientWindowDetector

} // namespace quorvel
