#pragma once

#include "core/execution/RecognizedTextBlock.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

// A borderless floating window over a captured screen region: the captured image, each
// translated text as a small selectable label over the block it came from, and a close button
// in the top-right corner. It can be dragged by its background and closes with the button or
// Escape; `closed` is emitted once, however it was closed.
class TranslationOverlayWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumGrabSize = 48;

    // `screenRect` is the captured region in desktop coordinates; without one the window is
    // centred on the primary screen. Translation i belongs to block i; extra ones on either side
    // are ignored.
    TranslationOverlayWindow(const QImage& image, const QList<RecognizedTextBlock>& blocks,
        const QStringList& translations, const std::optional<QRect>& screenRect);

    // A rectangle of `size` (at least 48 x 48) centred in `visibleArea`, no larger than it.
    static QRect centeredRect(QSize size, const std::optional<QRect>& visibleArea);
    // Grows a region smaller than 48 x 48 to that size keeping its top-right corner, then moves
    // it inside the visible area of the screen it overlapped most. Larger regions stay as given.
    static QRect interactiveRect(
        const QRect& region, const QList<QRect>& screens, const QList<QRect>& visibleAreas);
    // Font size for a label of `frameHeight`: 62 % of it, between 9 and 28.
    static int labelPointSize(double frameHeight);

    const QList<QLabel*>& translationLabels() const { return m_labels; }

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildLabels(const QList<RecognizedTextBlock>& blocks, const QStringList& translations);
    QLabel* translationLabel(const QString& text, const QRect& frame);

    QImage m_image;
    QList<QLabel*> m_labels;
    bool m_closedReported = false;
};

} // namespace quorvel
