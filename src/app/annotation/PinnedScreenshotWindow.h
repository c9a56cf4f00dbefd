#pragma once

#include "app/annotation/PinWindow.h"

#include <QImage>

namespace quorvel {

// A floating screenshot: the image, scaled to fit and centred, under an Annotate button that
// hands it back for editing while the pin stays.
class PinnedScreenshotWindow final : public PinWindow {
    Q_OBJECT

public:
    explicit PinnedScreenshotWindow(std::shared_ptr<StickyWindows> stickyWindows);

    // Sizes the pin for `image` (within most of the screen, never enlarging it, one image pixel
    // to one device pixel), puts it in its place and shows it without activating it.
    void showImage(const QImage& image);
    const QImage& image() const { return m_image; }
    // As a click on Annotate: nothing without an image.
    void annotate();

signals:
    void annotateRequested(const QImage& image);

private:
    QImage m_image;
    QImage m_shown; // the image at one pixel per device pixel of the screen it is pinned on
    QWidget* m_view;
};

} // namespace quorvel
