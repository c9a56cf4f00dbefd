#pragma once

#include "core/shell/ReducedMotionSetting.h"

// The desktop's reduce-motion setting as a test sets it: announced, as GNOME announces its
// switch, or silently, as Plasma rewrites its file.
class SettableReducedMotion final : public quorvel::ReducedMotionSetting {
public:
    explicit SettableReducedMotion(bool reduces)
        : m_reduces(reduces)
    {
    }

    bool reducesMotion() override { return m_reduces; }
    void announce(bool reduces)
    {
        m_reduces = reduces;
        emit changed(reduces);
    }
    void setSilently(bool reduces) { m_reduces = reduces; }

private:
    bool m_reduces;
};
