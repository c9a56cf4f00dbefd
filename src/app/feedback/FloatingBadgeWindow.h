#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;

namespace quorvel {

class SolidSurfaceView;

// One floating badge: a frameless window near the top-right corner of the screen under the
// pointer that never takes focus and lets clicks through. Override-redirect, so the window
// manager neither focuses nor decorates it.
class FloatingBadgeWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int rightInset = 24;
    static constexpr int horizontalMargin = 30;
    static constexpr int verticalMargin = 18;
    static constexpr int minimumWidth = 64;
    static constexpr int minimumHeight = 38;
    static constexpr int fadeMilliseconds = 75;

    explicit FloatingBadgeWindow(QWidget* parent = nullptr);

    // Sets the text, sizes, places and shows the badge at once.
    void showMessage(const QString& message, int widthLimit, int yOffset);
    // The same, with a short fade of the text when the badge is already visible.
    void transition(const QString& message, int widthLimit, int yOffset);
    QString message() const { return m_message; }

    // The badge's size for a text of this exact natural size: min(limit, w + 30), at least 64 wide.
    static QSize badgeSize(const QSizeF& textSize, int widthLimit);
    // The badge's frame in the top-right corner of a screen's available area.
    static QRect frame(const QSize& size, int yOffset, const QRect& availableArea);
    // "✓ " is drawn in the accent colour, "⚠ " in orange; everything else white. Lines are
    // stacked in the order given.
    static QString styledMessage(const QString& message);
    static QString styledLines(const QStringList& lines);
    // The message broken to fit textWidth: one line when it fits, else as many as it needs up to
    // `mostLines`, the last cut at its end only when even those cannot hold the whole text.
    static QStringList fittedLines(
        const QString& message, const QFont& font, qreal textWidth, int mostLines = 2);
    // How many lines a message may take: two, or all it needs for a recording's start warning,
    // which says what the movie will lack, for the start's receipt of the data files it set
    // aside, which names each of them, and for a capture refused the keyboard, which names the
    // program that holds it and what to do.
    static int mostLinesFor(const QString& message);

private:
    void place(const QString& message, int widthLimit, int yOffset);
    QRect availableAreaUnderPointer() const;

    SolidSurfaceView* m_background;
    QLabel* m_label;
    QGraphicsOpacityEffect* m_fade;
    QString m_message;
};

} // namespace quorvel
