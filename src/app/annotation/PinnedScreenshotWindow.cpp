/*
 * Shows one image in a pin and gives it back for annotation. Two copies are kept: the button hands
 * out the one as it was received, while the other carries the pixel ratio used for sizing and
 * painting. The view refers to that second copy, so replacing it and asking for a repaint is
 * enough to change the picture.
 */
#include "app/annotation/PinnedScreenshotWindow.h"

#include "core/annotation/PinLayout.h"
#include "core/l10n/L10n.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace quorvel {
namespace {

// Scales the image proportionally, up or down, to fill its area, centred; the image never
// decides the window's size.
class PinnedImageView final : public QWidget {
public:
    explicit PinnedImageView(const QImage& image)
        : m_image(image)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 400 by 200 image in a 520 by 360 view grows by 1.3 to 520 by 260, and is drawn 50
        // below the top to centre it.
        const QSizeF fitted = m_image.deviceIndependentSize().scaled(size(), Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, m_image);
    }

private:
    const QImage& m_image;
};

constexpr QSize initialContent(520, 360);

} // namespace

PinnedScreenshotWindow::PinnedScreenshotWindow(std::shared_ptr<StickyWindows> stickyWindows)
    : PinWindow(L10n::tr(L10nKey::pinnedTitle), QStringLiteral("pencil.and.outline"),
        L10n::tr(L10nKey::pinnedAnnotate), std::move(stickyWindows))
    , m_view(new PinnedImageView(m_shown))
{
    setObjectName(QStringLiteral("pinnedScreenshot"));
    setContent(m_view);
    resize(initialContent);
    connect(&barButton(), &QPushButton::clicked, this, &PinnedScreenshotWindow::annotate);
}

void PinnedScreenshotWindow::showImage(const QImage& image)
{
    m_image = image;
    const QRectF area = visibleArea();
    // A captured image's pixels are the display's device pixels: at a scale of 2 it takes half
    // as many points.
    const QScreen* screen = QGuiApplication::screenAt(area.center().toPoint());
    // The centre may lie on no screen, for instance when the area is the layout's fallback.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_shown = image;
    // An image that already carries a ratio other than 1 keeps it. One of 1600 by 1000 pixels on a
    // screen of scale 2 is sized as 800 by 500 points.
    if (screen && image.devicePixelRatio() == 1)
        m_shown.setDevicePixelRatio(screen->devicePixelRatio());
    placeContent(PinLayout::screenshotContentSize(m_shown.deviceIndependentSize(), area));
    m_view->update();
    showWithoutActivating();
}

void PinnedScreenshotWindow::annotate()
{
    if (!m_image.isNull())
        emit annotateRequested(m_image);
}

} // namespace quorvel
