/*
 * Shows translated texts in place over a captured image, in a window without a frame. The
 * constructor has to settle the geometry first: labels are scaled from the window's size, the
 * close button is placed from its width, and painting stretches the image over the same area. The
 * button and Escape both go through close, and closeEvent reports the first closing.
 */
#include "app/translation/TranslationOverlayWindow.h"

#include "app/views/BackgroundDragMover.h"
#include "app/views/WindowPlacement.h"
#include "core/l10n/L10n.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quorvel {

namespace {

// Full and available areas are listed in the same screen order, which lets interactiveRect pair
// them by index.
QList<QRect> screenGeometries(bool available)
{
    QList<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.append(available ? screen->availableGeometry() : screen->geometry());
    return rects;
}

// Widened to 64 bits before multiplying, so large rectangles do not overflow; an empty
// intersection counts as 0.
qint64 area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

TranslationOverlayWindow::TranslationOverlayWindow(const QImage& image,
    const QList<RecognizedTextBlock>& blocks, const QStringList& translations,
    const std::optional<QRect>& screenRect)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_image(image)
{
    setObjectName(QStringLiteral("translationOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    const QScreen* work = WindowPlacement::workScreen();
    // Without a captured region, a 100 x 50 image gets a 240 x 120 window, placed at (840, 480) on
    // a 1920 x 1080 area that starts at the origin.
    const QRect region
        = screenRect.value_or(centeredRect(QSize(std::max(image.width(), 240), std::max(image.height(), 120)),
            work ? std::optional(work->availableGeometry()) : std::nullopt));
    setGeometry(interactiveRect(region, screenGeometries(false), screenGeometries(true)));
    buildLabels(blocks, translations);
    BackgroundDragMover::attach(this);

    // Created after the labels, so it is stacked above one that reaches into the corner. Its 32
    // pixels end 8 short of the right edge; in a window 48 wide it starts at x = 8.
    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("TranslationOverlayCloseButton"));
    close->setAccessibleName(L10n::tr(L10nKey::translationOverlayClose));
    close->setToolTip(L10n::tr(L10nKey::translationOverlayClose));
    close->setGeometry(width() - 40, 8, 32, 32);
    close->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgba(0,0,0,194); border: 1px solid rgba(255,255,255,117); border-radius: 16px; }"
        "QPushButton:hover { background: rgba(0,0,0,230); border-color: rgba(255,255,255,173); }"
        "QPushButton:pressed { background: rgba(0,0,0,250); border-color: rgba(255,255,255,209); }"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

QRect TranslationOverlayWindow::centeredRect(QSize size, const std::optional<QRect>& visibleArea)
{
    if (!visibleArea)
        return QRect(QPoint(0, 0), size);
    // The minimum is applied first and the area's size last, so a small area wins over the
    // minimum. Without an area the size is returned unchanged.
    const int width = std::min(visibleArea->width(), std::max(size.width(), minimumGrabSize));
    const int height = std::min(visibleArea->height(), std::max(size.height(), minimumGrabSize));
    return QRect(visibleArea->x() + (visibleArea->width() - width) / 2,
        visibleArea->y() + (visibleArea->height() - height) / 2, width, height);
}

QRect TranslationOverlayWindow::interactiveRect(
    const QRect& region, const QList<QRect>& screens, const QList<QRect>& visibleAreas)
{
    QRect grown = region;
    if (grown.width() < minimumGrabSize) {
        // QRect's right() is the last pixel inside, hence the + 1. A region with left 100 and
        // width 20 ends at 119, so the left edge moves to 72 and the right edge stays.
        grown.setLeft(region.right() + 1 - minimumGrabSize);
        grown.setWidth(minimumGrabSize);
    }
    if (grown.height() < minimumGrabSize)
        grown.setHeight(minimumGrabSize); // the top edge stays
    // A region that is already large enough is returned even if part of it lies off screen.
    if (grown == region)
        return region;
    qsizetype best = -1;
    qint64 bestArea = -1;
    for (qsizetype index = 0; index < screens.size() && index < visibleAreas.size(); ++index) {
        // Overlap is measured with the original region on the full screens. As bestArea starts at
        // -1, a region that touches no screen goes to the first one, and a tie keeps the earlier
        // screen.
        const qint64 overlap = area(screens[index].intersected(region));
        if (overlap > bestArea) {
            bestArea = overlap;
            best = index;
        }
    }
    if (best < 0)
        return grown;
    const QRect& visible = visibleAreas[best];
    // The far edge is applied last. With an area from 0 to 1919, a 48-wide window at 1900 moves to
    // 1872.
    grown.moveLeft(std::min(std::max(grown.left(), visible.left()), visible.right() + 1 - grown.width()));
    grown.moveTop(std::min(std::max(grown.top(), visible.top()), visible.bottom() + 1 - grown.height()));
    return grown;
}

int TranslationOverlayWindow::labelPointSize(double frameHeight)
{
    // For example, a height of 20 gives 12.4 and so 12, a height of 10 is raised to 9, and a
    // height of 60 is held at 28.
    return int(std::min(std::max(frameHeight * 0.62, 9.0), 28.0));
}

void TranslationOverlayWindow::buildLabels(
    const QList<RecognizedTextBlock>& blocks, const QStringList& translations)
{
    const double width = this->width();
    const double height = this->height();
    const qsizetype count = std::min(blocks.size(), translations.size());
    for (qsizetype index = 0; index < count; ++index) {
        const QString text = translations[index].trimmed();
        // Blank translations get no label, so positions in m_labels may differ from those in the
        // block list.
        if (text.isEmpty())
            continue;
        // Block values are fractions of the window. In a window 400 high, y = 0.1 and height 0.05
        // give a top of 340 and a height of 20.
        const RecognizedTextBlock& block = blocks[index];
        // Blocks count from the bottom left; widgets from the top left.
        const QRectF box(block.x * width, (1.0 - block.y - block.height) * height, block.width * width,
            block.height * height);
        m_labels.append(translationLabel(text, box.adjusted(-2, -1, 2, 1).toRect()));
    }
}

QLabel* TranslationOverlayWindow::translationLabel(const QString& text, const QRect& frame)
{
    auto* label = new QLabel(this);
    label->setGeometry(frame);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(246,246,246,240); color: black; border-radius: 3px; }"));
    QFont font = label->font();
    font.setWeight(QFont::Medium);
    int size = labelPointSize(frame.height());
    font.setPixelSize(size);
    // Shrinks a pixel at a time until the text fits with 4 pixels to spare or reaches 9. What is
    // still too long is elided, and the tooltip keeps the full text.
    while (QFontMetrics(font).horizontalAdvance(text) > frame.width() - 4 && size > 9)
        font.setPixelSize(--size);
    label->setFont(font);
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, frame.width() - 4)));
    label->setToolTip(text);
    return label;
}

void TranslationOverlayWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The half-pixel inset centres the one-pixel outline on whole pixels.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setClipPath(outline);
    painter.drawImage(rect(), m_image);
    // Clipping ends before the outline is drawn, or the outer half of the line would be cut off.
    painter.setClipping(false);
    QColor accent = palette().highlight().color();
    accent.setAlphaF(0.55);
    painter.setPen(QPen(accent, 1));
    painter.drawPath(outline);
}

void TranslationOverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TranslationOverlayWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A window can receive more than one close event, so the flag limits the signal to the first.
    if (!m_closedReported) {
        m_closedReported = true;
        emit closed();
    }
}

} // namespace quorvel
