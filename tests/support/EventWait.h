#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs main-thread events until the condition holds or `timeoutMs` pass; the condition's last
// answer. Work done by other processes is seen on the next 20 ms turn.
template <typename Condition> bool processEventsUntil(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return condition();
}
