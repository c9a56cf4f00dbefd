#include "app/shell/TrayBackdrop.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quorvel {
namespace {

// A tray paints its background after it embedded or moved the icon: the look (a 22-pixel grab)
// waits this long after the icon window's last event.
constexpr int lookDelayMilliseconds = 300;
// The corner squares of the icon's place, in pixels, that our drawing never covers.
constexpr int cornerSize = 3;

} // namespace

TrayBackdrop::TrayBackdrop(QObject* parent)
    : QObject(parent)
{
    m_lookAgain.setInterval(lookDelayMilliseconds);
    m_lookAgain.setSingleShot(true);
    connect(&m_lookAgain, &QTimer::timeout, this, &TrayBackdrop::look);
}

void TrayBackdrop::refresh()
{
    follow();
    m_lookAgain.start();
}

void TrayBackdrop::follow()
{
    if (m_iconWindow)
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QSystemTrayIconSys")) {
            m_iconWindow = widget;
            widget->installEventFilter(this);
            // The toolkit makes a new icon window when a tray comes back.
            connect(widget, &QObject::destroyed, this,
                [this] { QTimer::singleShot(0, this, &TrayBackdrop::follow); });
            break;
        }
    }
    const bool watch = !m_iconWindow;
    if (watch == m_watchingApplication)
        return;
    // Only while there is no icon window: a filter on the application sees every event.
    m_watchingApplication = watch;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TrayBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (m_watchingApplication && watched->inherits("QSystemTrayIconSys"))
            refresh();
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        if (watched == m_iconWindow)
            m_lookAgain.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QRect TrayBackdrop::embeddedPlace()
{
    // The toolkit reports the icon's place relative to the tray that embeds it; the embedded
    // window itself asks the window system where it is on screen.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits("QSystemTrayIconSys") || !widget->isVisible() || !widget->windowHandle())
            continue;
        const QPoint origin = widget->windowHandle()->mapToGlobal(QPoint(0, 0));
        return QRect(origin, widget->size());
    }
    return {};
}

void TrayBackdrop::look()
{
    const QRect place = embeddedPlace();
    QScreen* screen = place.isEmpty() ? nullptr : QGuiApplication::screenAt(place.center());
    if (!screen)
        return; // not embedded (yet), or a tray that draws the icon itself
    const QRect area = place.translated(-screen->geometry().topLeft());
    const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (shot.isNull())
        return;
    QImage corners(cornerSize * 2, cornerSize * 2, QImage::Format_RGB32);
    const int right = shot.width() - cornerSize;
    const int bottom = shot.height() - cornerSize;
    for (int y = 0; y < cornerSize * 2; ++y) {
        for (int x = 0; x < cornerSize * 2; ++x) {
            const int sourceX = x < cornerSize ? x : right + x - cornerSize;
            const int sourceY = y < cornerSize ? y : bottom + y - cornerSize;
            corners.setPixel(x, y,
                shot.pixel(
                    std::clamp(sourceX, 0, shot.width() - 1), std::clamp(sourceY, 0, shot.height() - 1)));
        }
    }
    if (const std::optional<Tone> tone = toneOf(corners))
        setTone(*tone);
}

void TrayBackdrop::setTone(Tone tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    emit toneChanged(m_tone);
}

std::optional<TrayBackdrop::Tone> TrayBackdrop::toneOf(const QImage& sample)
{
    if (sample.isNull() || sample.width() * sample.height() == 0)
        return std::nullopt;
    double luminance = 0;
    for (int y = 0; y < sample.height(); ++y) {
        for (int x = 0; x < sample.width(); ++x) {
            const QColor colour = sample.pixelColor(x, y);
            luminance += 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
        }
    }
    luminance /= sample.width() * sample.height();
    return luminance > 0.5 ? Tone::light : Tone::dark;
}

QColor TrayBackdrop::foreground(Tone tone)
{
    return tone == Tone::light ? QColor(40, 40, 46) : QColor(230, 230, 230);
}

} // namespace quorvel
