#pragma once

#include <QObject>

namespace quorvel {

// Presses of Escape anywhere on the desktop, in this application's windows and in every other
// one, without taking the keyboard from anybody. It watches only between start() and stop(),
// so an idle program is not woken by the keys the user types. Main thread.
class EscapeKeyWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~EscapeKeyWatch() override;

    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    // Once per press, a tap as short as the keyboard can make included; repeats do not count.
    void escapePressed();
};

// A desktop whose keys cannot be watched: nothing is ever reported.
class UnavailableEscapeKeyWatch final : public EscapeKeyWatch {
    Q_OBJECT

public:
    using EscapeKeyWatch::EscapeKeyWatch;
    void start() override { }
    void stop() override { }
};

} // namespace quorvel
