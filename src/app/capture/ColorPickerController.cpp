/*
 * Freezes the displays, builds one view per screen and reports a single outcome through the
 * completion. begin checks the screens, the freeze and the converted pictures in turn, and the
 * first failure goes to finish before a window exists. Once the views are up, their callbacks lead
 * to finish as well, while tryGrab keeps asking for the keyboard. finish empties m_completion
 * first, so a later call from another view returns at once.
 */
#include "app/capture/ColorPickerController.h"

#include "core/capture/CaptureDisplaySnapshotError.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace quorvel {
namespace {

ColorPickerError pickerError(const CaptureDisplaySnapshotError& error)
{
    switch (error.which()) {
    case CaptureDisplaySnapshotError::Case::noScreens:
        return { ColorPickerError::Case::noScreens };
    case CaptureDisplaySnapshotError::Case::displayUnavailable:
        return { ColorPickerError::Case::displayUnavailable };
    case CaptureDisplaySnapshotError::Case::screenCaptureUnavailable:
        // Shares the return below the switch, which also answers for a value outside the listed
        // cases.
        break;
    }
    return { ColorPickerError::Case::screenCaptureUnavailable };
}

} // namespace

ColorPickerController::ColorPickerController(
    Freeze freeze, ColorPickerView::PointerPixels pointerPixels, QObject* parent)
    : QObject(parent)
    , m_freeze(std::move(freeze))
    , m_pointerPixels(std::move(pointerPixels))
{
    m_grabRetry.setInterval(20);
    connect(&m_grabRetry, &QTimer::timeout, this, &ColorPickerController::tryGrab);
}

ColorPickerController::~ColorPickerController() = default;

void ColorPickerController::begin(Completion completion)
{
    m_completion = std::move(completion);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        finish({ std::nullopt, ColorPickerError { ColorPickerError::Case::noScreens } });
        return;
    }
    CaptureDisplaySnapshotSet set;
    try {
        set = m_freeze();
    } catch (const CaptureDisplaySnapshotError& error) {
        finish({ std::nullopt, pickerError(error) });
        return;
    } catch (...) {
        finish({ std::nullopt, ColorPickerError { ColorPickerError::Case::screenCaptureUnavailable } });
        return;
    }
    // The freeze lists the displays in the toolkit's screen order.
    if (set.snapshots.size() != screens.size()) {
        finish({ std::nullopt, ColorPickerError { ColorPickerError::Case::displayUnavailable } });
        return;
    }
    // Every picture is converted before the first view is made, so a failure halfway leaves no
    // display covered.
    std::vector<ColorPickerDisplaySnapshot> snapshots;
    for (const CaptureDisplaySnapshot& frozen : set.snapshots) {
        std::optional<ColorPickerDisplaySnapshot> snapshot
            = ColorPickerDisplaySnapshot::make(frozen.frame, frozen.image);
        if (!snapshot) {
            finish({ std::nullopt, ColorPickerError { ColorPickerError::Case::bitmapUnavailable } });
            return;
        }
        snapshots.push_back(std::move(*snapshot));
    }
    // The views have no parent and are deleted only after finish has returned, so a callback may
    // come when this controller is gone; the guard then drops it.
    const QPointer<ColorPickerController> self(this);
    for (qsizetype index = 0; index < screens.size(); ++index) {
        const QScreen* screen = screens[index];
        auto view = std::make_unique<ColorPickerView>(std::move(snapshots[size_t(index)]),
            DisplayPixels { screen->geometry(), screen->devicePixelRatio() }, m_pointerPixels,
            [self](const Outcome& outcome) {
                if (self)
                    self->finish(outcome);
            });
        view->setGeometry(screen->geometry());
        m_views.push_back(std::move(view));
    }
    for (const std::unique_ptr<ColorPickerView>& view : m_views) {
        view->show();
        view->raise();
        view->activateWindow();
    }
    // Override-redirect windows get no focus from the window manager: the last display's view
    // takes the keys itself, as the last window ends up key.
    m_views.back()->setFocus();
    m_grabTries = 0;
    tryGrab();
}

void ColorPickerController::tryGrab()
{
    // Held for a second at most: the focus still brings the keys when another client keeps them.
    constexpr int maximumTries = 50;
    QWindow* window = m_views.empty() ? nullptr : m_views.back()->windowHandle();
    // A try is counted only when the grab failed. The first runs directly from begin and the other
    // 49 come from the 20 ms timer, so the last falls about 980 ms later.
    if ((window && window->setKeyboardGrabEnabled(true)) || ++m_grabTries >= maximumTries) {
        m_grabRetry.stop();
        return;
    }
    if (!m_grabRetry.isActive())
        m_grabRetry.start();
}

void ColorPickerController::finish(const Outcome& outcome)
{
    if (!m_completion)
        return;
    // Moved to a local and then reset, because a moved-from function is not guaranteed to be empty
    // and the check above relies on that.
    const Completion completion = std::move(m_completion);
    m_completion = nullptr;
    m_grabRetry.stop();
    for (const std::unique_ptr<ColorPickerView>& view : m_views) {
        if (QWindow* window = view->windowHandle())
            window->setKeyboardGrabEnabled(false);
        view->hide();
    }
    // A view may still be on the stack (its click finished the picker): let go of them later.
    for (std::unique_ptr<ColorPickerView>& view : m_views)
        view.release()->deleteLater();
    m_views.clear();
    // Runs last, when the grab is released and the views are hidden, so the receiver may open
    // other windows or schedule this object's deletion.
    completion(outcome);
}

} // namespace quorvel
