#pragma once

#include <QObject>

namespace quorvel {

// The countdown a delayed capture waits on, shown to the user. One runs at a time. Main thread.
class CaptureCountdown : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows `seconds` counting down; ended follows once, unless stop comes first.
    virtual void start(int seconds) = 0;
    // Takes the countdown away; nothing follows.
    virtual void stop() = 0;

signals:
    // True when it ran out, false when the user cancelled it.
    void ended(bool ranOut);
};

} // namespace quorvel
