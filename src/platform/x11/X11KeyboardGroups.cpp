/*
 * Answers which keyboard layout is active and switches it, over an Xlib display of its own. Each
 * question reads the layout names afresh from a root window property, and a name's position in
 * that list is taken as its XKB group number. Identifiers join the two, so one made before the
 * layouts changed matches only if its group still has the same layout.
 */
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

// The layouts are the third field: "evdev\0pc105\0us,ru\0..." gives "us" as group 0 and "ru" as
// group 1.
QStringList X11KeyboardGroups::layoutsOfRulesNames(const QByteArray& rulesNames)
{
    const QList<QByteArray> fields = rulesNames.split('\0');
    if (fields.size() < 3)
        return {};
    QStringList layouts;
    for (const QByteArray& layout : fields[2].split(','))
        layouts.append(QString::fromLatin1(layout.trimmed()));
    // Splitting an empty field still yields one empty entry; without this a session with no
    // layouts would seem to have one.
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
    return std::unique_ptr<X11KeyboardGroups>(new X11KeyboardGroups(std::move(display)));
}

// The atom is looked up through m_display, so that member must stay declared before m_rulesNames.
X11KeyboardGroups::X11KeyboardGroups(std::unique_ptr<Display> display)
    : m_display(std::move(display))
    , m_rulesNames(XInternAtom(m_display->handle, "_XKB_RULES_NAMES", False))
{
}

QStringList X11KeyboardGroups::layouts() const
{
    // Read at each question, not once: the desktop's keyboard settings and setxkbmap rewrite the
    // layouts while we run, and a group number means another layout afterwards.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display->handle, DefaultRootWindow(m_display->handle), m_rulesNames, 0, 1024,
            False, XA_STRING, &type, &format, &count, &remaining, &data)
            != Success
        || !data)
        return {};
    // The length comes from count, since the value has NULs inside. The bytes are copied before
    // XFree releases them.
    const QStringList layouts
        = layoutsOfRulesNames(QByteArray(reinterpret_cast<const char*>(data), qsizetype(count)));
    XFree(data);
    return layouts;
}

// Defined here because the header only declares Display, and unique_ptr needs the whole type to
// delete it.
X11KeyboardGroups::~X11KeyboardGroups() = default;

InputSourceSnapshot X11KeyboardGroups::snapshot(const QStringList& layouts, int group)
{
    const QString layout = layouts.value(group);
    return { idPrefix + QString::number(group) + QLatin1Char(':') + layout,
        LatinKeyboardLayouts::typesASCII(layout) };
}

std::optional<InputSourceSnapshot> X11KeyboardGroups::current()
{
    const QStringList layouts = this->layouts();
    XkbStateRec state = {};
    // A group beyond the names read has no layout to report, so there is no answer.
    if (XkbGetState(m_display->handle, XkbUseCoreKbd, &state) != Success || state.group >= layouts.size())
        return std::nullopt;
    return snapshot(layouts, state.group);
}

std::optional<InputSourceSnapshot> X11KeyboardGroups::asciiCandidate()
{
    const QStringList layouts = this->layouts();
    for (int group = 0; group < layouts.size(); ++group) {
        // The lowest group that types ASCII wins: 0 for "us,ru", 1 for "ru,us".
        if (LatinKeyboardLayouts::typesASCII(layouts[group]))
            return snapshot(layouts, group);
    }
    return std::nullopt;
}

bool X11KeyboardGroups::select(const QString& id)
{
    const QStringList layouts = this->layouts();
    for (int group = 0; group < layouts.size(); ++group) {
        // With "us,de" now set, "xkb:1:ru" matches nothing and the group stays as it is.
        if (snapshot(layouts, group).id != id)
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
