#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsWindow.h"
#include "core/bindings/BindingDocumentCodec.h"
#include "core/bindings/BindingStore.h"
#include "core/settings/SettingsModel.h"
#include "support/FakeSettingsHost.h"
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
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
    return QJsonDocument::fromJson(json)
        .object()
        .value(QStringLiteral("QuorvelSettingsLastPageID"))
        .toString();
}

struct Tray {
    QProcess process;
    Tray()
    {
        process.start(QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request") });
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
    EXPECT_TRUE(openTrayMenu(icon)) << "no menu appeared";
    key(QStringLiteral("Up Up Up Up Up Return"));
    quint32 window = 0;
    EXPECT_TRUE(waitFor([&] { return (window = windowTitled(settingsTitle)) != 0; }))
        << "the settings window did not open";
    return window;
}

// Where a control lies in the settings window, from the same window laid out here, unmapped,
// in the application's style and fonts, on the seed bindings a fresh ombril shows: the place of
// a row does not depend on what the status under it says. `leftInset` from the control's left
// edge, halfway down.
template <typename Control>
QPoint placeInSettings(
    quorvel::SettingsPage page, const char* name, int leftInset, bool scrolledToEnd = false)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    quorvel::SettingsModel settings { std::make_shared<quorvel::PreferenceStore>(), QProcessEnvironment() };
    quorvel::FakeSettingsHost host;
    host.bindingList = quorvel::BindingStore::seedBindings();
    quorvel::SettingsWindow window(quorvel::SettingsPageContext { .settings = &settings, .host = host });
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show(page);
    QCoreApplication::processEvents();
    if (scrolledToEnd) {
        QScrollBar* bar = window.findChild<QScrollArea*>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    const auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control ? control->mapTo(&window, QPoint(leftInset, control->height() / 2)) : QPoint();
}

QPoint launchAtLoginBoxInSettings()
{
    return placeInSettings<QCheckBox>(quorvel::SettingsPage::general, "launchAtLoginCheckbox", 8);
}

void clickIn(quint32 window, const QPoint& place)
{
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
        QString::number(place.x()), QString::number(place.y()), QStringLiteral("click"),
        QStringLiteral("1") });
}

// Opens settings from the tray, shows General and clicks the launch-at-login box.
quint32 clickLaunchAtLogin(const QPoint& box)
{
    const quint32 window = openSettingsFromTray();
    if (window == 0 || !activate(window))
        return 0;
    key(QStringLiteral("ctrl+1"));
    clickIn(window, box);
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

    clickIn(window, box);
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
        { "ctrl+5", "keys" },
        { "ctrl+2", "invocation" },
        { "ctrl+7", "permissions" },
        { "ctrl+1", "general" },
    };
    for (const auto& [chord, page] : pages) {
        key(QString::fromLatin1(chord));
        EXPECT_TRUE(waitFor([&] { return storedPage(ombril) == QLatin1String(page); }))
            << chord << " stored " << storedPage(ombril).toStdString();
    }
    // The window is still the one in front: no page switch opened or closed a window.
    EXPECT_EQ(windowTitled(settingsTitle), window);
}

TEST(SettingsApp, ImportCancelLeavesTheBindingsFileAndReplaceAdoptsTheDocumentWithABackup)
{
    // The bindings file's buttons end the Keys page, below the fold.
    const QPoint importButton
        = placeInSettings<QPushButton>(quorvel::SettingsPage::keys, "importBindingsButton", 12, true);
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    Tray tray;
    ASSERT_TRUE(tray.process.waitForStarted());
    // A document of the seeds with one binding renamed: what Replace adopts.
    QList<quorvel::ActionBinding> imported = quorvel::BindingStore::seedBindings();
    ASSERT_FALSE(imported.isEmpty());
    imported.first().title = QStringLiteral("Imported title");
    const QString document = ombril.file(QStringLiteral("home/Mine.quorvel"));
    ombril.writeFile(QStringLiteral("home/Mine.quorvel"), quorvel::BindingDocumentCodec::encode(imported));
    const QString bindingsFile = ombril.file(QStringLiteral("bindings/bindings.json"));
    const QByteArray before = fileContents(bindingsFile);
    const auto backups = [&] {
        return QDir(ombril.file(QStringLiteral("bindings")))
            .entryList({ QStringLiteral("bindings-backup-*.json") }, QDir::Files);
    };

    const quint32 window = openSettingsFromTray();
    ASSERT_NE(window, 0u) << ombril.log().toStdString();
    ASSERT_TRUE(activate(window));
    key(QStringLiteral("ctrl+5"));
    ASSERT_TRUE(waitFor([&] { return storedPage(ombril) == QLatin1String("keys"); }));
    // Wheel down over the page, more than enough to reach its end.
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
        QString::number(importButton.x()), QStringLiteral("300"), QStringLiteral("click"),
        QStringLiteral("--repeat"), QStringLiteral("30"), QStringLiteral("5") });
    // The file dialog takes a typed path; the review that follows answers Escape with Cancel
    // and Return with its default, Replace.
    const auto importDocument = [&](const char* answer) {
        clickIn(window, importButton);
        quint32 dialog = 0;
        EXPECT_TRUE(waitFor([&] { return (dialog = activeWindow()) != 0 && dialog != window; }))
            << "no file dialog";
        type(document);
        key(QStringLiteral("Return"));
        // The file dialog closes and the review takes the front: a third window.
        EXPECT_TRUE(waitFor([&] {
            const quint32 front = activeWindow();
            return front != 0 && front != window && front != dialog;
        })) << "no review";
        key(QString::fromLatin1(answer));
        EXPECT_TRUE(waitFor([&] { return activeWindow() == window; })) << "the review did not close";
    };

    importDocument("Escape");
    // The answer is acted on before the review closes.
    EXPECT_EQ(fileContents(bindingsFile), before);
    EXPECT_TRUE(backups().isEmpty());

    importDocument("Return");
    ASSERT_TRUE(waitFor([&] { return fileContents(bindingsFile).contains("Imported title"); }))
        << ombril.log().toStdString();
    EXPECT_EQ(backups().size(), 1);
}
