/*
 * Runs a window capture from end to end on an xterm of known colour. A first wait makes sure that
 * the window is both listed and painted. Then a ScreenCaptureTool is put together from the X11
 * freezer, window list and image provider, with an overlay that picks the xterm by its id. The
 * collaborators note in `shown` and `pictureRead` what the tool asked of them, and the checks hold
 * these and the PNG against the rectangle last listed.
 */
#include "x11/kit/SolidWindowCapture.h"

#include "core/capture/CaptureOverlayPresenting.h"
#include "core/execution/ScreenCaptureTool.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "platform/x11/X11WindowImageProvider.h"
#include "platform/x11/X11WindowList.h"
#include "x11/kit/CaptureSelection.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OverlayCaptureContext.h"
#include "x11/kit/Wait.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace x11kit {
using namespace quorvel;
namespace {

// Picks the window it is told to, as a user clicking it would.
class WindowPickingOverlay final : public CaptureOverlayPresenting {
public:
    explicit WindowPickingOverlay(quint32 window, QList<CaptureOverlayRequest>* shown)
        : m_window(window)
        , m_shown(shown)
    {
    }
    // Calls `completion` before it returns, with no selection when the window is not among the
    // candidates.
    void beginOverlay(const CaptureOverlayRequest& request, Completion completion) override
    {
        m_shown->append(request);
        for (const CaptureOverlayWindowCandidate& candidate : request.windowCandidates) {
            if (candidate.windowID == m_window)
                return completion(
                    CaptureOverlaySelection::windowSelection(candidate, CaptureOverlayAction::copy));
        }
        completion(std::nullopt);
    }

private:
    quint32 m_window;
    // Belongs to the caller and must outlive the overlay.
    QList<CaptureOverlayRequest>* m_shown;
};

// The same colour as the xterm's -bg below: 1e, a0 and 5a in hex are 30, 160 and 90.
const QColor solidColour(30, 160, 90);

} // namespace

void expectSolidWindowCaptured(bool ownPicture, const QString& geometry, ScreenCaptureRegion* offered)
{
    QProcess xterm;
    // `sleep` prints nothing, so no shell prompt is drawn over the background.
    xterm.start(QStringLiteral("xterm"),
        { QStringLiteral("-T"), QStringLiteral("solid-capture-target"), QStringLiteral("-bg"),
            QStringLiteral("rgb:1e/a0/5a"), QStringLiteral("-geometry"), geometry, QStringLiteral("-e"),
            QStringLiteral("sleep"), QStringLiteral("600") });
    ASSERT_TRUE(xterm.waitForStarted());
    quint32 id = 0;
    std::optional<CaptureOverlayWindowCandidate> listed;
    ASSERT_TRUE(waitFor([&] {
        id = windowTitled(QStringLiteral("solid-capture-target"));
        // Listed anew on each poll, so that `listed` follows a window still being placed and ends
        // as the rectangle whose centre was seen painted.
        for (const CaptureOverlayWindowCandidate& candidate : X11WindowList().windowCandidates()) {
            if (id != 0 && candidate.windowID == id)
                listed = candidate;
        }
        if (!listed)
            return false;
        // Painted: the frozen displays show the colour at the window's centre.
        const ScreenCaptureRegion& frame = *listed->captureRegion;
        // One pixel is enough: a 240×160 frame at (300, 200) is sampled at (420, 280).
        const std::optional<QImage> centre = X11DisplayFreezer().captureCurrentDisplays().composedImage(
            ScreenCaptureRegion::make(frame.x + frame.width / 2, frame.y + frame.height / 2, 1, 1));
        return centre && centre->pixelColor(0, 0) == solidColour;
    }));
    QList<CaptureOverlayRequest> shown;
    ScreenCaptureTool::Collaborators c;
    auto freezer = std::make_shared<X11DisplayFreezer>();
    c.captureSnapshots = [freezer] { return freezer->captureCurrentDisplays(); };
    c.windowCandidates = [] { return X11WindowList().windowCandidates(); };
    // Stays empty until the provider is called, so the comparison with `ownPicture` also fails,
    // even for false, when the tool never asked for the picture.
    std::optional<bool> pictureRead;
    c.windowImageProvider = [&pictureRead](quint32 windowID) {
        std::optional<QImage> picture = X11WindowImageProvider().capture(windowID);
        pictureRead = picture.has_value();
        return picture;
    };
    ScreenCaptureTool tool(c, std::make_shared<x11kit::OverlayCaptureContext>([id, &shown] {
        return std::make_unique<WindowPickingOverlay>(id, &shown);
    }));
    const std::optional<CapturedScreenshot> shot = selectAndRender(tool);
    xterm.kill();
    xterm.waitForFinished();
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(pictureRead, ownPicture);
    // Missing or undecodable data gives a null image, which then fails the size check.
    const QImage png = QImage::fromData(shot->imageData.value_or(QByteArray()), "PNG");
    const ScreenCaptureRegion& frame = *listed->captureRegion;
    if (offered)
        *offered = frame;
    EXPECT_EQ(png.size(), QSize(int(frame.width), int(frame.height)));
    EXPECT_EQ(png.pixelColor(png.width() / 2, png.height() / 2), solidColour);
}

} // namespace x11kit
