#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class QSocketNotifier;

namespace quorvel {

// System log lines from a thread that must never wait: neither for the log's lock, which another
// thread may hold while standard error blocks it (a pipe nobody reads, a file on a busy disk),
// nor for standard error itself. A line is left in a single slot for the thread this object
// lives on, which writes it once its event loop runs; a line offered while the slot still holds
// one is dropped.
class SystemLogHandoff : public QObject {
    Q_OBJECT

public:
    explicit SystemLogHandoff(QObject* parent = nullptr);
    // Writes a line still waiting: its thread is the one that destroys it.
    ~SystemLogHandoff() override;

    // Any thread; never blocks. False when the line was dropped.
    bool offer(const char* prefix, const QString& detail);

private:
    struct Line {
        const char* prefix;
        QString detail;
    };

    void writeWaiting();

    std::atomic<Line*> m_waiting { nullptr };
    int m_wakeFd = -1; // an eventfd the offering thread writes without waiting
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quorvel
