#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace quorvel {

// The chip in the bottom-right corner after a recording was saved: its file name and a hint. A
// click asks to open the file, a right-click to show it in the file manager; either hides the
// chip, and so does the eighth second. It never takes the focus.
class RecordingSavedChip : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerInset = 16;
    static constexpr int visibleMilliseconds = 8000;
    // Longer names lose their middle, where a recording's date and time sit.
    static constexpr int maximumNameWidth = 360;

    explicit RecordingSavedChip(QWidget* parent = nullptr);

    // Replaces any chip shown before and starts the eight seconds again.
    void showFor(const QString& filePath, const QRect& visibleArea);
    const QString& filePath() const { return m_filePath; }
    // -1 when no dismissal is pending.
    int dismissalRemainingMilliseconds() const { return m_dismissal.remainingTime(); }

signals:
    void openRequested(const QString& filePath);
    void revealRequested(const QString& filePath);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_filePath;
    QLabel* m_name;
    QLabel* m_hint;
    QTimer m_dismissal;
};

} // namespace quorvel
