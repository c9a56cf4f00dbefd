#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorvel {

// SIGTERM, SIGINT and SIGHUP (the terminal or session closing) must go through the same quit gate as the Quit
// menu item, but a signal handler may do almost nothing: it writes the signal number into a socket pair and
// the event loop reads it and asks for the quit there. A thread of its own, asleep until a signal
// comes, holds the quit to its bound should the main thread be stuck in long work and never read it:
// every file is replaced whole, so ending without it loses nothing already saved.
class QuitSignalHandoff : public QObject {
    Q_OBJECT

public:
    // `quitLimitSeconds`: the quit's bound.
    explicit QuitSignalHandoff(double quitLimitSeconds, QObject* parent = nullptr);
    ~QuitSignalHandoff() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quorvel
