#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace quorvel {

// The small dark bar at the top of a display under review: the selection's size in pixels in
// two fields, the 1:1, 16:9 and 4:3 presets and, when regions can be recalled, where the recall
// stands ("Ctrl ←→ 2/3"). It knows nothing of the selection and speaks through its signals.
class CaptureDimensionEditor final : public QWidget {
    Q_OBJECT

public:
    explicit CaptureDimensionEditor(QWidget* parent = nullptr);

    // Leaves a field alone while it is being typed in.
    void update(int width, int height);
    // Hidden with fewer than two regions.
    void updateRecall(std::optional<int> position, int total);
    double recallExtraWidth() const { return m_recallExtraWidth; }

    QLineEdit* widthField() const { return m_width; }
    QLineEdit* heightField() const { return m_height; }
    QString recallText() const;
    bool recallShown() const;

    // Both fields read; beeps otherwise. Whether a size was applied.
    bool applySize();

signals:
    void sizeApplied(QSize size);
    void aspectApplied(int ratioWidth, int ratioHeight);
    void cancelRequested();
    void beepRequested();
    // Return applied a size: the overlay takes the keys back.
    void typingDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLabel* m_recall;
    double m_recallExtraWidth = 0;
};

} // namespace quorvel
