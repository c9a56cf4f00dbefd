/*
 * Finds IBus's own bus, connects to it and reads engines from its properties. The address comes
 * from the environment or from a file; the connection opened with it is kept for the object's
 * life, so an IBus that restarts at another address needs a new object. Replies carry engines as
 * serialized structures inside variants, which one helper reduces to a name; that name serves as
 * the id for the current engine, the candidate and the switch. A failed step gives nothing, an
 * empty list or false.
 */
#include "platform/dbus/IBusInputSources.h"

#include "platform/dbus/LatinKeyboardLayouts.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace quorvel {
namespace {

const QString ibusService = QStringLiteral("org.freedesktop.IBus");
const QString ibusPath = QStringLiteral("/org/freedesktop/IBus");
const QString ibusInterface = QStringLiteral("org.freedesktop.IBus");
// Qt keeps connections by name for the whole process, so create() and the destructor must use the
// same name to open and release this one.
const QString connectionName = QStringLiteral("quorvel-ibus");
constexpr int ibusCallTimeoutMs = 500;

// IBUS_ADDRESS, else the address IBus wrote for this machine and display.
QString busAddress()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString explicitAddress = environment.value(QStringLiteral("IBUS_ADDRESS"));
    if (!explicitAddress.isEmpty())
        return explicitAddress;
    QFile machineID(QStringLiteral("/etc/machine-id"));
    if (!machineID.open(QIODevice::ReadOnly))
        return {};
    // The screen number is dropped: ":1.0" gives an empty host, replaced by "unix" below, and
    // display 1, so the file name ends in "-unix-1".
    static const QRegularExpression displayPattern(QStringLiteral("^([^:]*):(\\d+)"));
    const QRegularExpressionMatch display
        = displayPattern.match(environment.value(QStringLiteral("DISPLAY")));
    if (!display.hasMatch())
        return {};
    const QString host = display.captured(1).isEmpty() ? QStringLiteral("unix") : display.captured(1);
    QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    QFile file(configHome + QStringLiteral("/ibus/bus/") + QString::fromLatin1(machineID.readAll().trimmed())
        + QLatin1Char('-') + host + QLatin1Char('-') + display.captured(2));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The key with its equals sign has 13 characters; cutting by length keeps the equals signs
        // inside the address itself.
        if (line.startsWith("IBUS_ADDRESS="))
            return QString::fromUtf8(line.mid(13).trimmed());
    }
    return {};
}

// The name of a serialized engine description: a structure of its type name, its attachments
// and then the engine's name.
std::optional<QString> engineName(const QVariant& value)
{
    QVariant inner = value;
    // A property's value can arrive in more than one variant layer, so they are peeled off before
    // the structure is looked at.
    while (inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    if (inner.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument description = inner.value<QDBusArgument>();
    if (description.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    QString typeName;
    QVariantMap attachments;
    QString name;
    description.beginStructure();
    // The fields must be read in this order; the first two are read to reach the name, and what
    // follows it is left unread.
    description >> typeName >> attachments >> name;
    description.endStructure();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

} // namespace

std::unique_ptr<IBusInputSources> IBusInputSources::create()
{
    const QString address = busAddress();
    if (address.isEmpty())
        return nullptr;
    QDBusConnection connection = QDBusConnection::connectToBus(address, connectionName);
    if (!connection.isConnected()) {
        // A failed connection stays registered under its name; without this, the next create()
        // would get it back instead of connecting anew.
        QDBusConnection::disconnectFromBus(connectionName);
        return nullptr;
    }
    return std::unique_ptr<IBusInputSources>(new IBusInputSources(connection));
}

IBusInputSources::IBusInputSources(QDBusConnection connection)
    : m_connection(std::move(connection))
{
}

// Removes the name from Qt's table; the connection closes once the last copy, m_connection
// included, is gone.
IBusInputSources::~IBusInputSources()
{
    QDBusConnection::disconnectFromBus(connectionName);
}

bool IBusInputSources::isASCIICapable(const QString& engine)
{
    if (!engine.startsWith(QStringLiteral("xkb:")))
        return false;
    // "xkb:us::eng" splits at the colons into "xkb", "us", an empty part and "eng"; part 1, "us",
    // is the layout.
    return LatinKeyboardLayouts::typesASCII(engine.section(QLatin1Char(':'), 1, 1));
}

std::optional<InputSourceSnapshot> IBusInputSources::current()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        ibusService, ibusPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({ ibusInterface, QStringLiteral("GlobalEngine") });
    const QDBusMessage reply = m_connection.call(get, QDBus::Block, ibusCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const std::optional<QString> name = engineName(reply.arguments().constFirst());
    if (!name)
        return std::nullopt;
    return InputSourceSnapshot { *name, isASCIICapable(*name) };
}

std::optional<InputSourceSnapshot> IBusInputSources::asciiCandidate()
{
    for (const QString& engine : activeEngines()) {
        if (isASCIICapable(engine))
            return InputSourceSnapshot { engine, true };
    }
    return std::nullopt;
}

bool IBusInputSources::select(const QString& id)
{
    // Asks for the active engines again at each switch, so an id from an earlier snapshot that is
    // no longer active is refused.
    if (!activeEngines().contains(id))
        return false;
    QDBusMessage set = QDBusMessage::createMethodCall(
        ibusService, ibusPath, ibusInterface, QStringLiteral("SetGlobalEngine"));
    set.setArguments({ id });
    return m_connection.call(set, QDBus::Block, ibusCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

QStringList IBusInputSources::activeEngines()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        ibusService, ibusPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({ ibusInterface, QStringLiteral("ActiveEngines") });
    const QDBusMessage reply = m_connection.call(get, QDBus::Block, ibusCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    QVariant value = reply.arguments().constFirst();
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return {};
    const QDBusArgument list = value.value<QDBusArgument>();
    QStringList engines;
    list.beginArray();
    while (!list.atEnd()) {
        QDBusVariant element;
        list >> element;
        // An element that does not decode to a name is skipped and the rest of the list still
        // counts.
        if (const std::optional<QString> name = engineName(element.variant()))
            engines.append(*name);
    }
    list.endArray();
    return engines;
}

} // namespace quorvel
