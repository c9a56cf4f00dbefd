#include "support/FileContents.h"
#include "x11/actions/FakeBusService.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/notifications/FakeNotificationServer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

// The real ombril process with the expiry dashboard on Super+Y, a notification server of our
// own on the session bus, and a time zone in which it is past nine in the morning.
namespace {

using namespace x11kit;

int windowsNamed(const QString& title)
{
    return int(windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                           QStringLiteral("^") + title + QStringLiteral("$") })
                   .size());
}

bool windowShows(const QString& title)
{
    return windowsNamed(title) > 0;
}

struct NotificationServerOnTheBus : FakeBusService<FakeNotificationServer> {
    NotificationServerOnTheBus()
        : FakeBusService(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"))
    {
    }
};

struct ExpiryOmbril : ::testing::Test {
    NotificationServerOnTheBus server;
    OmbrilLauncher ombril;
    int utcOffsetHours = 0;
    const QString dashboardTitle = QStringLiteral("Expiry Tracker");

    QString file(const QString& name) const { return ombril.file(name); }

    void SetUp() override
    {
        server.fake.setCapabilities(
            { QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup") });
        // A zone where it is now past three in the afternoon, so that today's 09:00 has passed;
        // offsets stay within the -12 to +14 hours that zones have. The app reads a POSIX TZ
        // string like any other zone (its file keeps instants in UTC).
        const int utcHour = QDateTime::currentDateTimeUtc().time().hour();
        utcOffsetHours = 15 - utcHour;
        if (utcOffsetHours > 14)
            utcOffsetHours -= 24;
        ombril.set("TZ",
            QStringLiteral("QRV%1%2")
                .arg(utcOffsetHours >= 0 ? QStringLiteral("-") : QStringLiteral("+"))
                .arg(std::abs(utcOffsetHours)));
        ombril.acceptSyntheticModifiers();
        QJsonObject binding { { QStringLiteral("directKey"), QStringLiteral("y") },
            { QStringLiteral("globalTrigger"), true }, { QStringLiteral("id"), QStringLiteral("key-y") },
            { QStringLiteral("kind"), QStringLiteral("builtInAction") },
            { QStringLiteral("subtitle"), QString() },
            { QStringLiteral("target"), QStringLiteral("openExpiryDashboard") },
            { QStringLiteral("title"), QStringLiteral("Expiry") }, { QStringLiteral("trigger"), QString() } };
        ombril.writeBindings(QJsonDocument(QJsonArray { binding }).toJson());
    }

    void TearDown() override { ombril.stop(); }

    void openDashboard()
    {
        key(QStringLiteral("super+y"));
        ASSERT_TRUE(waitFor([&] { return windowShows(dashboardTitle); })) << ombril.log().toStdString();
    }

    // Ctrl+N, the name, the expiry date typed into its picker, Return. Tab walks the form as it
    // reads, and inside a date picker through its year, month and day first: category, cycle,
    // the start date's three parts, then the expiry date's year.
    void addItem(const QString& name, QDate expiry)
    {
        key(QStringLiteral("ctrl+n"));
        ASSERT_TRUE(waitFor([&] { return windowShows(QStringLiteral("Add")); }));
        type(name, 20);
        key(QStringLiteral("Tab Tab Tab Tab Tab Tab"));
        type(expiry.toString(QStringLiteral("yyyy-MM-dd")), 20);
        key(QStringLiteral("Return"));
    }

    QDate todayThere() const
    {
        return QDateTime::currentDateTimeUtc().toOffsetFromUtc(utcOffsetHours * 3600).date();
    }
};

TEST_F(ExpiryOmbril, AnAddedItemDueInTwoDaysGetsAnEscapedCatchUpWhoseClickOpensTheDashboard)
{
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    openDashboard();
    const QString name = QStringLiteral("<b>Bold</b> & co");
    addItem(name, todayThere().addDays(2));
    const QString expiries = file(QStringLiteral("bindings/expiries.json"));
    ASSERT_TRUE(waitFor([&] { return fileContents(expiries).contains("<b>Bold<\\/b> & co"); }))
        << fileContents(expiries).toStdString() << ombril.log().toStdString();
    // The file is visible at its rename; the form closes once the write has reached the disk.
    EXPECT_TRUE(waitFor([&] { return !windowShows(QStringLiteral("Add")); }));

    ASSERT_TRUE(waitFor([&] { return !server.fake.notifications().isEmpty(); }))
        << fileContents(expiries).toStdString() << ombril.log().toStdString();
    const FakeNotificationServer::Notification shown = server.fake.notifications().constFirst();
    EXPECT_EQ(shown.body, QStringLiteral("“&lt;b&gt;Bold&lt;/b&gt; &amp; co” expires in 2 days"));
    EXPECT_EQ(shown.summary, QStringLiteral("Ombril · Expiry reminder"));

    // Super+Y again hides the dashboard; a click on the reminder brings it back, the same
    // signal from another connection does not.
    key(QStringLiteral("super+y"));
    ASSERT_TRUE(waitFor([&] { return !windowShows(dashboardTitle); }));
    QDBusConnection forger
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("forger"));
    sendNotificationSignal(forger, QStringLiteral("ActionInvoked"), { shown.id, QStringLiteral("default") });
    EXPECT_TRUE(holdsFor([&] { return !windowShows(dashboardTitle); }, 1500));
    sendNotificationSignal(
        server.connection, QStringLiteral("ActionInvoked"), { shown.id, QStringLiteral("default") });
    EXPECT_TRUE(waitFor([&] { return windowShows(dashboardTitle); }));
    EXPECT_EQ(server.fake.notifications().size(), 1) << "no duplicate reminder";
    QDBusConnection::disconnectFromBus(QStringLiteral("forger"));
}

TEST_F(ExpiryOmbril, AFileThatCannotBeWrittenShowsTheAlertAndKeepsTheTypedEntry)
{
    // Root writes through permission bits: a folder where the file should be stops any save.
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("bindings/expiries.json"))));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    openDashboard();
    addItem(QStringLiteral("Kept name"), todayThere().addDays(20));
    ASSERT_TRUE(waitFor([&] { return windowsNamed(dashboardTitle) == 2; })) << "the alert over the sheet";
    EXPECT_TRUE(windowShows(QStringLiteral("Add"))) << "the sheet stays with what was typed";
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("bindings/expiries.json"))).isDir());
    EXPECT_TRUE(server.fake.notifications().isEmpty());
}

} // namespace
