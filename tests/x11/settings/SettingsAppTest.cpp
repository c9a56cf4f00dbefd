#include "settings/SettingsModel.h"
#include "settings/SettingsPageContext.h"
#include "settings/SettingsWindow.h"
#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStyleFactory>
#include <gtest/gtest.h>

// The real ombril process on an X11 desktop (Xvfb + openbox) with an XEmbed tray (trayer): its
// settings window reached from the tray menu and driven by keys.
namespace {
using namespace x11kit;
using namespace traywindows;

const QString settingsTitle = QStringLiteral("Ombril Settings");

QString storedPage(const OmbrilLauncher& ombril)
{
    const QByteArray json = fileContents(ombril.file(QStringLiteral("config/Quorvel/preferences.json")));
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("QuorvelSettingsLastPageID")).toString();
}

struct Tray {
    QProcess process;
    Tray()
    {
        process.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                                 QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request")});
    }
    ~Tray()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

// Opens the tray menu and chooses "Settings…", fifth from the bottom (Quit, Feedback & Help,
// What's New, Check for Updates above it); the settings window's id once it is mapped.
quint32 openSettingsFromTray()
{
    QString icon;
    EXPECT_TRUE(waitFor([&] {
        icon = trayIconWindow();
        return !icon.isEmpty();
    })) << "the tray icon was not embedded";
    if (icon.isEmpty())
        return 0;
    const auto visibleWindows = [] {
        return windows({QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral("ombril")}).size();
    };
    const qsizetype before = visibleWindows();
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("5"), QStringLiteral("5"),
             QStringLiteral("click"), QStringLiteral("3")});
    EXPECT_TRUE(waitFor([&] { return visibleWindows() > before; })) << "no menu appeared";
    key(QStringLiteral("Up Up Up Up Up Return"));
    quint32 window = 0;
    EXPECT_TRUE(waitFor([&] { return (window = windowTitled(settingsTitle)) != 0; })) << "the settings window did not open";
    return window;
}

// Where "Start Ombril automatically" lies in the settings window, from the same window laid out
// here, unmapped, in the application's style and fonts: the row's place does not depend on
// what the status under it says.
QPoint launchAtLoginBoxInSettings()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    quorvel::SettingsModel settings{std::make_shared<quorvel::PreferenceStore>(), QProcessEnvironment()};
    quorvel::SettingsPageContext context;
    context.settings = &settings;
    quorvel::SettingsWindow window(context);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show(quorvel::SettingsPage::general);
    QCoreApplication::processEvents();
    const auto* box = window.findChild<QCheckBox*>(QStringLiteral("launchAtLoginCheckbox"));
    EXPECT_NE(box, nullptr);
    return box ? box->mapTo(&window, QPoint(8, box->height() / 2)) : QPoint();
}

// Opens settings from the tray, shows General and clicks the launch-at-login box.
quint32 clickLaunchAtLogin(const QPoint& box)
{
    const quint32 window = openSettingsFromTray();
    if (window == 0 || !activate(window))
        return 0;
    key(QStringLiteral("ctrl+1"));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(box.x()),
             QString::number(box.y()), QStringLiteral("click"), QStringLiteral("1")});
    return window;
}

} // namespace

TEST(SettingsApp, TickingLaunchAtLoginWritesAnEntryThatRunsTheInstalledCopyAtLoginAndUntickingRemovesIt)
{
    const QPoint box = launchAtLoginBoxInSettings();
    OmbrilLauncher ombril;
    // Installed the way a user install is: the executable itself in ~/.local/bin.
    const QString installed = ombril.file(QStringLiteral("home/.local/bin/ombril"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(installed).absolutePath()));
    ASSERT_TRUE(QFile::copy(OmbrilLauncher::builtExecutable(), installed));
    ombril.setExecutable(installed);
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    Tray tray;
    ASSERT_TRUE(tray.process.waitForStarted());

    const QString entry = ombril.file(QStringLiteral("config/autostart/ombril.desktop"));
    const quint32 window = clickLaunchAtLogin(box);
    ASSERT_NE(window, 0u) << ombril.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(entry); })) << "no autostart entry was written";
    const QByteArray written = fileContents(entry);
    // The login marker goes through env, so the login start presents nothing.
    const QByteArray exec = "\nExec=env QUORVEL_LAUNCH_ORIGIN=login " + installed.toUtf8() + "\n";
    EXPECT_TRUE(written.contains(exec)) << written.toStdString();

    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(box.x()),
             QString::number(box.y()), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(entry); })) << "unticking left the entry";
}

TEST(SettingsApp, FromTheBuildTreeTickingLaunchAtLoginWritesNothing)
{
    const QPoint box = launchAtLoginBoxInSettings();
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    Tray tray;
    ASSERT_TRUE(tray.process.waitForStarted());

    ASSERT_NE(clickLaunchAtLogin(box), 0u) << ombril.log().toStdString();
    const QString autostart = ombril.file(QStringLiteral("config/autostart"));
    EXPECT_TRUE(holdsFor([&] { return !QDir(autostart).exists() || QDir(autostart).isEmpty(); }, 1500));
}

TEST(SettingsApp, TheTrayMenuOpensSettingsAndCtrlDigitsSwitchAndStoreThePage)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    Tray tray;
    ASSERT_TRUE(tray.process.waitForStarted());

    const quint32 window = openSettingsFromTray();
    ASSERT_NE(window, 0u) << ombril.log().toStdString();
    ASSERT_TRUE(activate(window));
    const std::pair<const char*, const char*> pages[] = {
        {"ctrl+5", "keys"}, {"ctrl+2", "invocation"}, {"ctrl+7", "permissions"}, {"ctrl+1", "general"},
    };
    for (const auto& [chord, page] : pages) {
        key(QString::fromLatin1(chord));
        EXPECT_TRUE(waitFor([&] { return storedPage(ombril) == QLatin1String(page); }))
            << chord << " stored " << storedPage(ombril).toStdString();
    }
    // The window is still the one in front: no page switch opened or closed a window.
    EXPECT_EQ(windowTitled(settingsTitle), window);
}
