#pragma once

#include <QObject>

namespace quorvel {

// Whether the desktop asks for less motion: its animations switched off. Nothing is read until
// the first answer is asked for; after that, a change the desktop announces is reported. Main
// thread.
class ReducedMotionSetting : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~ReducedMotionSetting() override = default;

    // Read afresh where the desktop announces no change, so the caller asks when it needs it.
    virtual bool reducesMotion() = 0;

signals:
    // The desktop's setting changed while it was followed.
    void changed(bool reducesMotion);
};

// A desktop without such a setting: motion stays on.
class UnavailableReducedMotion final : public ReducedMotionSetting {
    Q_OBJECT

public:
    using ReducedMotionSetting::ReducedMotionSetting;
    bool reducesMotion() override { return false; }
};

} // namespace quorvel
