/*
 * Builds the frame of a floating pin, a bar of fixed height with one button and the content below
 * it, and handles showing, hiding and closing. A derived window hands in its content widget once,
 * then for each new picture or text places itself by size and shows itself. Escape leaves the
 * object alive, while an accepted close emits the signal that tells an owner to let it go.
 */
#include "app/annotation/PinWindow.h"

#include "app/panel/ActionIcon.h"
#include "app/views/WindowPlacement.h"
#include "core/annotation/PinLayout.h"
#include "core/windows/StickyWindows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel {

PinWindow::PinWindow(const QString& title, const QString& symbolName, const QString& buttonText,
    std::shared_ptr<StickyWindows> stickyWindows)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_stickyWindows(std::move(stickyWindows))
    , m_layout(new QVBoxLayout(this))
    , m_button(new QPushButton(ActionIcon::symbol(symbolName), buttonText))
{
    setWindowTitle(title);
    // A pin must never take the keyboard from the application the user types in; the user
    // gives it the focus with a click.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto* bar = new QWidget;
    bar->setFixedHeight(int(PinLayout::barHeight));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 0, 10, 0);
    barLayout->addStretch();
    m_button->setAccessibleName(buttonText);
    m_button->setAutoDefault(false);
    barLayout->addWidget(m_button, 0, Qt::AlignVCenter);
    m_layout->addWidget(bar);
}

PinWindow::~PinWindow() = default;

void PinWindow::setContent(QWidget* content)
{
    // The stretch of 1 gives the content all the height that the fixed bar leaves.
    m_layout->addWidget(content, 1);
}

QRectF PinWindow::visibleArea()
{
    const QScreen* screen = WindowPlacement::workScreen();
    return screen ? QRectF(screen->availableGeometry()) : PinLayout::fallbackVisibleArea();
}

void PinWindow::placeContent(QSizeF contentSize)
{
    // The cascade index is read here, so it has to be set before the content is placed; changing
    // it later does not move the window.
    const QRectF place = PinLayout::contentRect(contentSize, visibleArea(), m_cascadeIndex);
    setGeometry(QRect(qRound(place.x()), qRound(place.y()), qRound(place.width()), qRound(place.height())));
}

void PinWindow::showWithoutActivating()
{
    // Asked before the map, which is when window managers read it, and again for a window the
    // manager already holds.
    m_stickyWindows->makeSticky(winId());
    show();
    raise();
    m_stickyWindows->makeSticky(winId());
}

void PinWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape hides the pin; with a modifier held it is passed on like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PinWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // An ignored close leaves the window open, so the pin has not ended and nothing is emitted.
    if (event->isAccepted())
        emit closed();
}

} // namespace quorvel
