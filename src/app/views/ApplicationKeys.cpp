#include "app/views/ApplicationKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace quorvel {
namespace {

constexpr const char* ownKeysProperty = "quorvelKeepsOwnKeys";

enum class Request { settings, quit };

std::optional<Request> requestOf(const QKeyEvent& key)
{
    const QKeyCombination combination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key()));
    if (combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Comma))
        return Request::settings;
    if (combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Q))
        return Request::quit;
    return std::nullopt;
}

// The window that `window` stands on: its parent's or the one it is kept above, as the toolkit
// has them; none for a window of its own.
const QWidget* ownerOf(const QWidget& window)
{
    if (const QWidget* parent = window.parentWidget())
        return parent->window();
    const QWindow* handle = window.windowHandle();
    const QWindow* keptAbove = handle ? handle->transientParent() : nullptr;
    if (!keptAbove)
        return nullptr;
    for (const QWidget* each : QApplication::topLevelWidgets()) {
        if (each->windowHandle() == keptAbove)
            return each;
    }
    return nullptr;
}

bool isWithin(const QWidget& window, const QWidget& ancestor)
{
    for (const QWidget* each = &window; each; each = ownerOf(*each)) {
        if (each == &ancestor)
            return true;
    }
    return false;
}

// Whether a shown dialog holds the keys of `window`: the dialog itself, or a window it blocks
// (every other window for an application-modal one; for a window-modal one, the windows it
// stands on, and the windows standing on those).
bool heldByDialog(const QWidget& window)
{
    for (const QWidget* dialog : QApplication::topLevelWidgets()) {
        if (!dialog->isVisible() || !dialog->isModal())
            continue;
        if (&window == dialog)
            return true;
        if (isWithin(window, *dialog))
            continue;
        if (dialog->windowModality() == Qt::ApplicationModal)
            return true;
        for (const QWidget* blocked = ownerOf(*dialog); blocked; blocked = ownerOf(*blocked)) {
            if (isWithin(window, *blocked))
                return true;
        }
    }
    return false;
}

bool staysAboveOthers(const QWidget& window)
{
    return window.windowFlags() & (Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
}

} // namespace

ApplicationKeys::ApplicationKeys(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

ApplicationKeys::~ApplicationKeys()
{
    qApp->removeEventFilter(this);
}

void ApplicationKeys::keepOwnKeys(QWidget& window)
{
    window.setProperty(ownKeysProperty, true);
}

bool ApplicationKeys::eventFilter(QObject* watched, QEvent* event)
{
    // An application filter sees a key before any widget does, so the window is given the key
    // first here, and only a key it leaves is the application's.
    if (m_delivering || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<Request> request = requestOf(*key);
    if (!request)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QWidget& window = *widget->window();
    if (qobject_cast<const QMenu*>(widget) || window.property(ownKeysProperty).toBool()
        || heldByDialog(window))
        return false;
    const bool inFront = staysAboveOthers(window);
    if (windowTakes(*widget, *key))
        return true;
    if (*request == Request::quit)
        emit quitRequested();
    else if (!key->isAutoRepeat() && !inFront)
        emit settingsRequested();
    return true;
}

bool ApplicationKeys::windowTakes(QWidget& widget, const QKeyEvent& key)
{
    // Without its text: the "," that Ctrl+, carries is no character typed, and a list that
    // searches what is typed would take it.
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
        key.nativeModifiers(), QString(), key.isAutoRepeat(), key.count(), key.device());
    copy.setTimestamp(key.timestamp());
    m_delivering = true;
    const QPointer<ApplicationKeys> self(this);
    QApplication::sendEvent(&widget, &copy);
    if (self)
        m_delivering = false;
    return copy.isAccepted();
}

} // namespace quorvel
