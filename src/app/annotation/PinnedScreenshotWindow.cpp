#include "app/annotation/PinnedScreenshotWindow.h"

#include "core/annotation/PinLayout.h"
#include "core/l10n/L10n.h"

#include <QPainter>
#include <QPushButton>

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
    , m_view(new PinnedImageView(m_image))
{
    setObjectName(QStringLiteral("pinnedScreenshot"));
    setContent(m_view);
    resize(initialContent);
    connect(&barButton(), &QPushButton::clicked, this, &PinnedScreenshotWindow::annotate);
}

void PinnedScreenshotWindow::showImage(const QImage& image)
{
    m_image = image;
    placeContent(PinLayout::screenshotContentSize(image.deviceIndependentSize(), visibleArea()));
    m_view->update();
    showWithoutActivating();
}

void PinnedScreenshotWindow::annotate()
{
    if (!m_image.isNull())
        emit annotateRequested(m_image);
}

} // namespace quorvel
