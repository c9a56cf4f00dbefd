#include "platform/desktop/DesktopIconsSwitch.h"

#include "FakeBusService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Stands in for Xfce's settings daemon with the one property of xfdesktop's icons, unset at
// first. It lives on its own thread and connection, so the switch's blocking calls get answered.
class FakeXfconf : public QDBusVirtualObject {
public:
    // Called from the test's thread while messages are handled on the service's thread, hence the
    // lock around the copy.
    std::optional<int> style() const
    {
        QMutexLocker locker(&m_lock);
        return m_style;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        // The size test has to come first, since the two lookups after it would read past the end
        // of a shorter list. Returning false tells Qt that the message was not handled.
        if (arguments.size() < 2 || arguments[0] != QStringLiteral("xfce4-desktop")
            || arguments[1] != QStringLiteral("/desktop-icons/style"))
            return false;
        QMutexLocker locker(&m_lock);
        if (message.member() == QLatin1StringView("GetProperty")) {
            if (!m_style)
                return connection.send(message.createErrorReply(
                    QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound"), QStringLiteral("unset")));
            // The value travels wrapped in a D-Bus variant, not as a bare integer.
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*m_style))));
        }
        if (message.member() == QLatin1StringView("SetProperty") && arguments.size() == 3) {
            // The new value is stored before the reply leaves, so once a blocking toggle() has
            // returned, style() already gives it.
            m_style = arguments[2].value<QDBusVariant>().variant().toInt();
            return connection.send(message.createReply());
        }
        return false;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    mutable QMutex m_lock;
    std::optional<int> m_style;
};

struct XfconfOnTheBus : FakeBusService<FakeXfconf> {
    XfconfOnTheBus()
        : FakeBusService(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"))
    {
    }
};

} // namespace

TEST(DesktopIcons, TheSwitchFollowsTheDesktopNamedInTheSession)
{
    using Desktop = DesktopIconsSwitch::Desktop;
    // Names match whatever their case, and any part of a colon-separated list counts:
    // "X-Generic:XFCE" gives xfce through its second part, while "ubuntu:GNOME" has no known part
    // and gives none.
    const struct {
        const char* names;
        Desktop desktop;
    } cases[] = {
        { "XFCE", Desktop::xfce },
        { "mate", Desktop::mate },
        { "X-Generic:XFCE", Desktop::xfce },
        { "ubuntu:GNOME", Desktop::none },
        { "", Desktop::none },
    };
    for (const auto& row : cases)
        EXPECT_EQ(DesktopIconsSwitch::desktopNamed(QString::fromLatin1(row.names)), row.desktop) << row.names;
}

TEST(DesktopIcons, OnXfceTheFilesAreHiddenAndShownThroughXfdesktopsSetting)
{
    XfconfOnTheBus xfconf;
    DesktopIconsSwitch desktop(DesktopIconsSwitch::Desktop::xfce);
    EXPECT_FALSE(desktop.isHidden()); // unset: xfdesktop shows its files
    // toggle() returns the new hidden state, not whether it succeeded: the first call hides and
    // stores 0, the second shows and stores 2.
    EXPECT_EQ(desktop.toggle(), std::optional(true));
    EXPECT_EQ(xfconf.fake.style(), std::optional(0));
    EXPECT_TRUE(desktop.isHidden());
    EXPECT_EQ(desktop.toggle(), std::optional(false));
    EXPECT_EQ(xfconf.fake.style(), std::optional(2));
}

TEST(DesktopIcons, WithoutTheDesktopsSettingNothingFlips)
{
    // No settings daemon on the bus, or a desktop without a switch.
    for (const auto kind : { DesktopIconsSwitch::Desktop::xfce, DesktopIconsSwitch::Desktop::none }) {
        DesktopIconsSwitch desktop(kind);
        EXPECT_FALSE(desktop.isHidden());
        EXPECT_EQ(desktop.toggle(), std::nullopt);
    }
}

TEST(DesktopIcons, OnMateTheFilesAreHiddenAndShownThroughItsBackgroundSetting)
{
    // Caja's schema, reduced to the key; read from memory, never from the user's settings.
    QTemporaryDir schemas;
    QFile schema(schemas.filePath(QStringLiteral("org.mate.background.gschema.xml")));
    ASSERT_TRUE(schema.open(QIODevice::WriteOnly));
    schema.write(
        "<schemalist><schema id=\"org.mate.background\" path=\"/org/mate/desktop/background/\">"
        "<key name=\"show-desktop-icons\" type=\"b\"><default>true</default></key></schema></schemalist>");
    // Closing writes out the buffered text; glib-compile-schemas is a separate process and would
    // otherwise find an incomplete file.
    schema.close();
    ASSERT_EQ(QProcess::execute(QStringLiteral("glib-compile-schemas"), { schemas.path() }), 0);
    // GLib settles its default schema source and backend once per process, so both variables must
    // be set before anything here first uses GSettings.
    qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(schemas.path()));
    qputenv("GSETTINGS_BACKEND", "memory");

    DesktopIconsSwitch desktop(DesktopIconsSwitch::Desktop::mate);
    EXPECT_FALSE(desktop.isHidden());
    EXPECT_EQ(desktop.toggle(), std::optional(true));
    EXPECT_TRUE(desktop.isHidden());
    EXPECT_EQ(desktop.toggle(), std::optional(false));
    EXPECT_FALSE(desktop.isHidden());
}
