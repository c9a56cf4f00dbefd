#pragma once

#include "core/triggers/KeyboardGuardCommand.h"

#include <memory>
#include <sys/types.h>

namespace quorvel {

// Ombril's end of its keyboard guard, ombril-keyboard-guard (installed with it), a process of
// its own that ends ombril's keyboard grabs while ombril is stopped. The guard ends itself when
// this end closes (so when ombril exits or is killed). Main thread.
class X11KeyboardGuardProcess {
public:
    static constexpr const char* executableName = "ombril-keyboard-guard";

    // Nothing when the guard is not installed with ombril or cannot start (said on the log).
    static std::unique_ptr<X11KeyboardGuardProcess> start();
    ~X11KeyboardGuardProcess();

    X11KeyboardGuardProcess(const X11KeyboardGuardProcess&) = delete;
    X11KeyboardGuardProcess& operator=(const X11KeyboardGuardProcess&) = delete;

    void tell(KeyboardGuardCommand::Kind kind, std::uint32_t id);
    pid_t processID() const { return m_pid; }

private:
    X11KeyboardGuardProcess(pid_t pid, int socket);

    pid_t m_pid;
    int m_socket;
};

} // namespace quorvel
