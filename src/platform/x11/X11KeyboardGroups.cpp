#include "platform/x11/X11KeyboardGroups.h"

#include "platform/dbus/LatinKeyboardLayouts.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quorvel {
namespace {

const QString idPrefix = QStringLiteral("xkb:");

} // namespace

struct X11KeyboardGroups::Display {
    ::Display* handle = nullptr;
    ~Display()
    {
        if (handle)
            XCloseDisplay(handle);
    }
};

QStringList X11KeyboardGroups::layoutsOfRulesNames(const QByteArray& rulesNames)
{
    const QList<QByteArray> fields = rulesNames.split('\0');
    if (fields.size() < 3)
        return {};
    QStringList layouts;
    for (const QByteArray& layout : fields[2].split(','))
        layouts.append(QString::fromLatin1(layout.trimmed()));
    layouts.removeAll(QString());
    return layouts;
}

std::unique_ptr<X11KeyboardGroups> X11KeyboardGroups::create()
{
    auto display = std::make_unique<Display>();
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    display->handle = XkbOpenDisplay(nullptr, &event, &error, &major, &minor, &opcode);
    if (!display->handle)
        return nullptr;
    // The layouts as the session configured them (setxkbmap and the desktops write this).
    const Atom rules = XInternAtom(display->handle, "_XKB_RULES_NAMES", True);
    if (rules == 0)
        return nullptr;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display->handle, DefaultRootWindow(display->handle), rules, 0, 1024, False,
            XA_STRING, &type, &format, &count, &remaining, &data)
            != Success
        || !data)
        return nullptr;
    const QStringList layouts
        = layoutsOfRulesNames(QByteArray(reinterpret_cast<const char*>(data), qsizetype(count)));
    XFree(data);
    if (layouts.size() < 2)
        return nullptr;
    return std::unique_ptr<X11KeyboardGroups>(new X11KeyboardGroups(std::move(display), layouts));
}

X11KeyboardGroups::X11KeyboardGroups(std::unique_ptr<Display> display, QStringList layouts)
    : m_display(std::move(display))
    , m_layouts(std::move(layouts))
{
}

X11KeyboardGroups::~X11KeyboardGroups() = default;

InputSourceSnapshot X11KeyboardGroups::snapshot(int group) const
{
    const QString layout = m_layouts.value(group);
    return { idPrefix + QString::number(group) + QLatin1Char(':') + layout,
        LatinKeyboardLayouts::typesASCII(layout) };
}

std::optional<InputSourceSnapshot> X11KeyboardGroups::current()
{
    XkbStateRec state = {};
    if (XkbGetState(m_display->handle, XkbUseCoreKbd, &state) != Success || state.group >= m_layouts.size())
        return std::nullopt;
    return snapshot(state.group);
}

std::optional<InputSourceSnapshot> X11KeyboardGroups::asciiCandidate()
{
    for (int group = 0; group < m_layouts.size(); ++group) {
        if (LatinKeyboardLayouts::typesASCII(m_layouts[group]))
            return snapshot(group);
    }
    return std::nullopt;
}

bool X11KeyboardGroups::select(const QString& id)
{
    for (int group = 0; group < m_layouts.size(); ++group) {
        if (snapshot(group).id != id)
            continue;
        if (!XkbLockGroup(m_display->handle, XkbUseCoreKbd, static_cast<unsigned>(group)))
            return false;
        // Applied before the search field takes the next key.
        XSync(m_display->handle, False);
        return true;
    }
    return false;
}

} // namespace quorvel
