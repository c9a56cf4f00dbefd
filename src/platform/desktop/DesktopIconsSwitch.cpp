/*
 * Reads and writes one desktop setting, over D-Bus for Xfce and through GSettings for MATE. The
 * Desktop value given at construction, which desktopNamed() can supply, picks the backend in each
 * call. toggle() reads the current state, writes its opposite and reports the value it wrote; no
 * setting is cached between calls.
 */
#include "platform/desktop/DesktopIconsSwitch.h"

#include "platform/desktop/GSettingsKey.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QStringList>

namespace quorvel {

namespace {

// toggle() on Xfce makes two such calls, a read and a write, so it can block for up to 3000 ms.
constexpr int desktopCallTimeoutMs = 1500;

namespace Xfce {

constexpr int noIcons = 0;
constexpr int fileIcons = 2; // xfdesktop's default

QDBusMessage call(const QString& method)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"),
        QStringLiteral("/org/xfce/Xfconf"), QStringLiteral("org.xfce.Xfconf"), method);
    message << QStringLiteral("xfce4-desktop") << QStringLiteral("/desktop-icons/style");
    return message;
}

// Unset means xfdesktop's default, which shows the files.
bool isHidden()
{
    const QDBusReply<QDBusVariant> style = QDBusConnection::sessionBus().call(
        call(QStringLiteral("GetProperty")), QDBus::Block, desktopCallTimeoutMs);
    // An error reply counts as shown, and so does a style of 1 or 2.
    return style.isValid() && style.value().variant().toInt() == noIcons;
}

bool setHidden(bool hidden)
{
    QDBusMessage message = call(QStringLiteral("SetProperty"));
    // The QDBusVariant wrapper makes the argument a D-Bus variant, the type SetProperty expects,
    // instead of a bare integer.
    message << QVariant::fromValue(QDBusVariant(hidden ? noIcons : fileIcons));
    return QDBusConnection::sessionBus().call(message, QDBus::Block, desktopCallTimeoutMs).type()
        == QDBusMessage::ReplyMessage;
}

} // namespace Xfce

namespace Mate {

const char* const schemaID = "org.mate.background";
const char* const key = "show-desktop-icons";

std::optional<bool> isHidden()
{
    const std::optional<bool> shown = GSettingsKey(schemaID, key).boolean();
    if (!shown)
        return std::nullopt;
    return !*shown;
}

bool setHidden(bool hidden)
{
    return GSettingsKey(schemaID, key).setBoolean(!hidden);
}

} // namespace Mate

} // namespace

DesktopIconsSwitch::Desktop DesktopIconsSwitch::desktopNamed(const QString& currentDesktops)
{
    // Whole names are compared and the first known one wins: "ubuntu:XFCE" splits into "ubuntu",
    // which is passed over, and "XFCE".
    for (const QString& name : currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (name.compare(QLatin1StringView("XFCE"), Qt::CaseInsensitive) == 0)
            return Desktop::xfce;
        if (name.compare(QLatin1StringView("MATE"), Qt::CaseInsensitive) == 0)
            return Desktop::mate;
    }
    return Desktop::none;
}

bool DesktopIconsSwitch::isHidden() const
{
    switch (m_desktop) {
    case Desktop::xfce:
        return Xfce::isHidden();
    case Desktop::mate:
        return Mate::isHidden().value_or(false);
    case Desktop::none:
        return false;
    }
    return false;
}

std::optional<bool> DesktopIconsSwitch::toggle()
{
    // With Desktop::none isHidden() gives false and hide becomes true, but nothing is written and
    // the answer is empty.
    const bool hide = !isHidden();
    bool written = false;
    switch (m_desktop) {
    case Desktop::xfce:
        written = Xfce::setHidden(hide);
        break;
    case Desktop::mate:
        written = Mate::setHidden(hide);
        break;
    case Desktop::none:
        break;
    }
    if (!written)
        return std::nullopt;
    return hide;
}

} // namespace quorvel
