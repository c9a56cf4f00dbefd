#include "platform/x11/X11EscapeKeyWatch.h"

#include "core/triggers/PhysicalKeyCodes.h"

namespace quorvel {

X11EscapeKeyWatch::X11EscapeKeyWatch(std::shared_ptr<X11ModifierInputSource> source, QObject* parent)
    : EscapeKeyWatch(parent)
    , m_source(std::move(source))
{
}

X11EscapeKeyWatch::~X11EscapeKeyWatch()
{
    stop();
}

void X11EscapeKeyWatch::start()
{
    m_source->addObserver(this);
}

void X11EscapeKeyWatch::stop()
{
    m_source->removeObserver(this);
}

void X11EscapeKeyWatch::rawKey(quint32 keyCode, bool down, bool synthetic)
{
    // Keys typed through XTEST count: a remote desktop or an on-screen keyboard types there.
    (void)synthetic;
    if (down && keyCode == PhysicalKeyCodes::escape)
        emit escapePressed();
}

} // namespace quorvel
