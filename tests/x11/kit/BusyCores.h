#pragma once

#include <QList>
#include <QProcess>

#include <sched.h>

#include <memory>
#include <vector>

namespace x11kit {

// A busy machine on two processors: this test, what it starts from now on, the X server and the
// window manager of its session are kept to the first two processors it may use, beside eight
// processes that spin there. Everything is put back, and the spinners ended, with the object.
class BusyCores {
public:
    BusyCores();
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    // False when the processors could not be chosen or a spinner did not start.
    bool loaded() const { return m_loaded; }

private:
    struct Pinned {
        pid_t pid;
        cpu_set_t formerSet;
    };
    std::vector<Pinned> m_pinned;
    std::vector<std::unique_ptr<QProcess>> m_spinners;
    bool m_loaded = false;
};

} // namespace x11kit
