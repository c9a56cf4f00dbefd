#pragma once

#include "core/actions/ActionBinding.h"
#include "core/panel/ActionIconChoice.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

namespace quorvel {

// The image and badge colour of a binding wherever one is shown: the panel's result rows, the
// key grids, the menus. Icons come from the desktop's icon theme and fall back to drawings
// shipped with the program, so a binding always has an image. Main thread only (icons are
// cached).
namespace ActionIcon {

// An application shows the Icon of its .desktop file; every other binding its symbol.
QIcon image(const ActionBinding& binding);
// None for applications, which show their own icon.
std::optional<QColor> badgeColor(const ActionBinding& binding);
QColor color(ActionBadgeColor badge);

// A symbol by its action-table name: the theme's icon when it has one, else the bundled one.
QIcon symbol(const QString& symbolName);
// The Icon key of a .desktop file: a theme name or an absolute image path. A file that cannot be
// read, or names no icon the theme or disk has, gives the bundled application symbol.
QIcon applicationIcon(const QString& desktopFilePath);

// Symbols are single-colour drawings: painted in the given colour so they read on the dark
// panel whatever colour the theme drew them in.
QPixmap tintedPixmap(const QIcon& icon, QSize size, qreal devicePixelRatio, const QColor& tint);

// True when the binding's image is a single-colour drawing to be painted in the colour of what
// it sits on: every symbol, and the bundled glyph an application without an icon of its own gets
// (drawn black, it would vanish on the dark panel). An application's own icon keeps its colours.
bool isTemplate(const ActionBinding& binding);

// Symbols whose theme icon is missing are drawn from the bundle; for tests.
bool isBundled(const QIcon& icon);

} // namespace ActionIcon
} // namespace quorvel
