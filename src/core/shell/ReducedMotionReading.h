#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace quorvel {

// The decision whether the desktop asks for less motion, apart from reading its settings:
// GNOME's animations switch (and that of the desktops sharing its settings) and Plasma's
// animation speed.
namespace ReducedMotionReading {

// GSettings "org.gnome.desktop.interface" "enable-animations".
enum class GnomeAnimations {
    notInstalled, // the schema or its key is missing
    onByDefault, // on, and never set: on a desktop that is not GNOME, nothing was said
    onByUser,
    off,
};

// Plasma's AnimationDurationFactor in the [KDE] group of a kdeglobals text; nothing when the
// group or the key is missing or the value is not a factor (a number, zero or more).
std::optional<double> animationDurationFactor(const QString& kdeGlobalsText);

// The factor from the first of these files that sets it, the user's file first as Plasma reads
// them. A missing or unreadable file, a folder, or one far too large to be kdeglobals sets none.
std::optional<double> animationDurationFactor(const QStringList& kdeGlobalsFiles);

// Where Plasma keeps kdeglobals, the user's file first: $XDG_CONFIG_HOME (else ~/.config), then
// each folder of $XDG_CONFIG_DIRS (else /etc/xdg).
QStringList kdeGlobalsFiles(const QProcessEnvironment& environment);

// GNOME's switch decides when it is off, or when the user set it on; left at its default, it
// says nothing, and Plasma's factor of 0 (instant animations) asks for less motion. Neither:
// motion stays on.
bool reducesMotion(GnomeAnimations gnome, std::optional<double> plasmaFactor);

// Whether Plasma's factor needs reading at all after GNOME's answer.
bool plasmaDecides(GnomeAnimations gnome);

} // namespace ReducedMotionReading

} // namespace quorvel
