#pragma once

#include "core/shell/ReducedMotionReading.h"
#include "core/shell/ReducedMotionSetting.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel {

class GSettingsKey;

// The desktop's animations switch: GNOME's "enable-animations" (shared by the desktops built on
// its settings), else Plasma's AnimationDurationFactor in kdeglobals. GNOME's key is looked up
// at the first question and followed from then on; kdeglobals is read at each question, since
// Plasma rewrites it by renaming and watching it would mean watching its whole folder. Main
// thread.
class DesktopReducedMotion final : public ReducedMotionSetting {
    Q_OBJECT

public:
    // `kdeGlobalsFiles` in Plasma's order, the user's first.
    explicit DesktopReducedMotion(QStringList kdeGlobalsFiles, QObject* parent = nullptr);
    ~DesktopReducedMotion() override;

    bool reducesMotion() override;

private:
    ReducedMotionReading::GnomeAnimations gnomeAnimations() const;
    bool readNow() const;
    void gnomeChanged();

    const QStringList m_kdeGlobalsFiles;
    std::unique_ptr<GSettingsKey> m_gnome;
    std::optional<bool> m_reported;
};

} // namespace quorvel
