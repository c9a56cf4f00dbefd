#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

// The pill at the top of the screen while a recording runs: a red dot, the time since it started
// and the size of its file, refreshed every second, and Stop. It never takes the focus, so the
// application being recorded keeps the keyboard.
class RecordingHud : public QWidget {
    Q_OBJECT

public:
    static constexpr int topInset = 10;

    explicit RecordingHud(
        std::function<QDateTime()> now = &QDateTime::currentDateTime, QWidget* parent = nullptr);

    // Counts from `startedAt` (paused time included) and reads the size of `filePath`.
    void showFor(const QDateTime& startedAt, const QString& filePath, const QRect& visibleArea);
    void tick();
    QString labelText() const;

    // "%d:%02d · <size>": whole minutes, not wrapped at an hour; "0 MB" while there is no file.
    static QString text(qint64 elapsedSeconds, const QString& filePath);

signals:
    // The HUD stays up until its owner hides it.
    void stopRequested();

private:
    std::function<QDateTime()> m_now;
    QDateTime m_startedAt;
    QString m_filePath;
    QLabel* m_label;
    QTimer m_timer;
};

} // namespace quorvel
