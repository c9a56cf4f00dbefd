/*
 * Answers whether motion should be reduced and signals when that answer changes. reducesMotion()
 * has to run first: it creates the GNOME key that readNow() depends on and stores the answer that
 * gnomeChanged() compares against.
 */
#include "platform/desktop/DesktopReducedMotion.h"

#include "platform/desktop/GSettingsKey.h"

namespace quorvel {

using ReducedMotionReading::GnomeAnimations;

DesktopReducedMotion::DesktopReducedMotion(QStringList kdeGlobalsFiles, QObject* parent)
    : ReducedMotionSetting(parent)
    , m_kdeGlobalsFiles(std::move(kdeGlobalsFiles))
{
}

// Defined here, where GSettingsKey is a complete type, because the unique_ptr has to delete it.
DesktopReducedMotion::~DesktopReducedMotion() = default;

bool DesktopReducedMotion::reducesMotion()
{
    if (!m_gnome) {
        // Loads the settings backend (dconf and its bus connection) only now that someone asks.
        m_gnome = std::make_unique<GSettingsKey>("org.gnome.desktop.interface", "enable-animations");
        connect(m_gnome.get(), &GSettingsKey::changed, this, &DesktopReducedMotion::gnomeChanged);
    }
    m_reported = readNow();
    return *m_reported;
}

GnomeAnimations DesktopReducedMotion::gnomeAnimations() const
{
    const std::optional<bool> enabled = m_gnome->boolean();
    if (!enabled)
        return GnomeAnimations::notInstalled;
    if (!*enabled)
        return GnomeAnimations::off;
    return m_gnome->isSetByUser() ? GnomeAnimations::onByUser : GnomeAnimations::onByDefault;
}

bool DesktopReducedMotion::readNow() const
{
    const GnomeAnimations gnome = gnomeAnimations();
    // The KDE files are read only when GNOME's state leaves the decision to Plasma.
    if (!ReducedMotionReading::plasmaDecides(gnome))
        return ReducedMotionReading::reducesMotion(gnome, std::nullopt);
    return ReducedMotionReading::reducesMotion(
        gnome, ReducedMotionReading::animationDurationFactor(m_kdeGlobalsFiles));
}

void DesktopReducedMotion::gnomeChanged()
{
    const bool reduces = readNow();
    // The key can change without changing the answer, for instance when the user explicitly sets
    // the value that was already the default; no signal goes out then.
    if (m_reported == reduces)
        return;
    m_reported = reduces;
    emit changed(reduces);
}

} // namespace quorvel
