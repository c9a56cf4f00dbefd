#pragma once

#include <QString>

namespace quorvel {

// The state of a key's system-wide trigger as the grid shows it.
struct KeyGridGlobalTriggerStatus {
    enum class State {
        unavailable, // switched on but cannot work; `message` says why
        off, // switched off, or the key is free
        enabled, // switched on and usable
    };

    State state = State::off;
    QString message; // only for unavailable

    static KeyGridGlobalTriggerStatus unavailable(const QString& message) { return { State::unavailable, message }; }
    static KeyGridGlobalTriggerStatus off() { return {}; }
    static KeyGridGlobalTriggerStatus enabled() { return { State::enabled, {} }; }

    // Switched on, whether or not it works.
    bool isOn() const { return state != State::off; }

    friend bool operator==(const KeyGridGlobalTriggerStatus&, const KeyGridGlobalTriggerStatus&) = default;
};

} // namespace quorvel
