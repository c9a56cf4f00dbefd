/*
 * Asks fcitx5 through blocking session bus calls and keeps no state, so each answer reflects the
 * framework at that moment. The current method is read directly, while the candidate and the check
 * before a switch both go through the list of the current group, fetched in two calls: the group's
 * name, then its details. Failures come back as nothing, an empty list or false.
 */
#include "platform/dbus/Fcitx5InputSources.h"

#include "platform/dbus/LatinKeyboardLayouts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace quorvel {
namespace {

const QString fcitxService = QStringLiteral("org.fcitx.Fcitx5");
const QString fcitxPath = QStringLiteral("/controller");
const QString fcitxInterface = QStringLiteral("org.fcitx.Fcitx.Controller1");
constexpr int fcitxCallTimeoutMs = 500;

QDBusMessage call(const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(fcitxService, fcitxPath, fcitxInterface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, fcitxCallTimeoutMs);
}

// An error, a timeout, a missing argument and an empty string all become nothing, so callers need
// one check.
std::optional<QString> stringReply(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QString value = reply.arguments().constFirst().toString();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

} // namespace

std::unique_ptr<Fcitx5InputSources> Fcitx5InputSources::create()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // A failed query yields false here, so a bus error counts as fcitx5 not running.
    if (!bus || !bus->isServiceRegistered(fcitxService).value())
        return nullptr;
    return std::unique_ptr<Fcitx5InputSources>(new Fcitx5InputSources());
}

bool Fcitx5InputSources::isASCIICapable(const QString& id)
{
    if (!id.startsWith(QStringLiteral("keyboard-")))
        return false;
    // The prefix has 9 characters: "keyboard-de-nodeadkeys" leaves "de-nodeadkeys", and the part
    // before the first hyphen, "de", is looked up.
    return LatinKeyboardLayouts::typesASCII(id.mid(9).section(QLatin1Char('-'), 0, 0));
}

std::optional<InputSourceSnapshot> Fcitx5InputSources::current()
{
    const std::optional<QString> id = stringReply(call(QStringLiteral("CurrentInputMethod")));
    if (!id)
        return std::nullopt;
    return InputSourceSnapshot { *id, isASCIICapable(*id) };
}

std::optional<InputSourceSnapshot> Fcitx5InputSources::asciiCandidate()
{
    for (const QString& id : enabledInputMethods()) {
        if (isASCIICapable(id))
            return InputSourceSnapshot { id, true };
    }
    return std::nullopt;
}

bool Fcitx5InputSources::select(const QString& id)
{
    if (!enabledInputMethods().contains(id))
        return false;
    // True means the call was answered without an error; the method now active is not read back.
    return call(QStringLiteral("SetCurrentIM"), { id }).type() == QDBusMessage::ReplyMessage;
}

QStringList Fcitx5InputSources::enabledInputMethods()
{
    const std::optional<QString> group = stringReply(call(QStringLiteral("CurrentInputMethodGroup")));
    if (!group)
        return {};
    // InputMethodGroupInfo answers the group's default layout and its methods as (name, layout) pairs.
    const QDBusMessage reply = call(QStringLiteral("InputMethodGroupInfo"), { *group });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return {};
    // Must be const: the non-const beginStructure() is Qt's overload for writing.
    const QDBusArgument items = reply.arguments().at(1).value<QDBusArgument>();
    if (items.currentType() != QDBusArgument::ArrayType)
        return {};
    QStringList methods;
    items.beginArray();
    while (!items.atEnd()) {
        QString name;
        QString layout;
        items.beginStructure();
        // Both fields are read in wire order although the layout is not used.
        items >> name >> layout;
        items.endStructure();
        methods.append(name);
    }
    items.endArray();
    return methods;
}

} // namespace quorvel
