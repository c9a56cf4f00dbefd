#pragma once

#include <QString>

namespace quorvel {

// Keeps the display and the machine from sleeping while on. Main thread.
class KeepAwakeSwitching {
public:
    virtual ~KeepAwakeSwitching() = default;
    // The new state; turning on that failed answers false and sets lastFailure().
    virtual bool toggle() = 0;
    virtual bool isActive() const = 0;
    // Why the last attempt to turn on failed, as the user reads it; empty after a success.
    virtual QString lastFailure() const = 0;
};

// Without a session service that can inhibit sleep: turning on always fails, and says why.
class UnavailableKeepAwake final : public KeepAwakeSwitching {
public:
    bool toggle() override { return false; }
    bool isActive() const override { return false; }
    QString lastFailure() const override
    {
        return QStringLiteral("Keep awake is not available on this desktop.");
    }
};

} // namespace quorvel
