#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs main-thread events until the condition holds or `timeoutMs` pass; whether it held. Work done by other
// processes is seen on the next 20 ms turn.
template <typename Condition> bool processEventsUntil(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer waited;
    waited.start();
    // The answer seen is the one returned: asking again could catch a state that has moved on
    // (a dialog closing the moment after it was seen).
    while (!condition()) {
        if (waited.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}
