#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorvel {

// SIGTERM, SIGINT and SIGHUP (the terminal or session closing) must go through the same quit gate as the Quit
// menu item, but a signal handler may do almost nothing: it writes the signal number into a socket pair and
// the event loop reads it and asks for the quit there.
class QuitSignalHandoff : public QObject {
    Q_OBJECT

public:
    explicit QuitSignalHandoff(QObject* parent = nullptr);
    ~QuitSignalHandoff() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quorvel
