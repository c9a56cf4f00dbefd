#pragma once

namespace quorvel {

// The software updater. On Linux the packages update the application, so the one
// implementation is the unavailable one: it is created, never checks and has no automatic check.
class SoftwareUpdater {
public:
    virtual ~SoftwareUpdater() = default;
    virtual void start() = 0;
    virtual bool isStarted() const = 0;
    virtual void checkForUpdates() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool value) = 0;
    // False when a check can never find anything: the user is told where updates come from.
    virtual bool canCheckForUpdates() const { return true; }
};

class UnavailableSoftwareUpdater final : public SoftwareUpdater {
public:
    void start() override { m_started = true; }
    bool isStarted() const override { return m_started; }
    void checkForUpdates() override { }
    bool automaticallyChecksForUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override { }
    bool canCheckForUpdates() const override { return false; }

private:
    bool m_started = false;
};

} // namespace quorvel
