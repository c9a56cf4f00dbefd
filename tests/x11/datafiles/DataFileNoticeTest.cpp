#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"
#include "support/SmallDisk.h"
#include "widgets/shell/LaunchedDelegate.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <gtest/gtest.h>

// The user hears of a save that failed and of a data file that could not be read: in the status
// line and in a receipt on the desktop.
namespace {

using namespace quorvel;
using namespace x11kit;

bool receiptSays(const QString& text)
{
    const FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    return receipt.isVisible() && receipt.message().contains(text);
}

} // namespace

TEST(DataFileNotice, ASettingThatCannotBeSavedOnAFullDiskIsSaidOnce)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), disk.path());
    LaunchedDelegate launched(environment);
    SettingsModel& settings = launched.delegate->settings();
    PanelWindow& panel = launched.delegate->environment()->services().panel();

    disk.fill();
    settings.setShowMenuBarDate(!settings.showMenuBarDate());
    ASSERT_TRUE(waitFor([] { return receiptSays(QStringLiteral("Settings not saved: ")); }))
        << FloatingFeedbackPresenter::shared().receiptWindow().message().toStdString();
    // The receipt and the status line give the reason and name the file; where it is goes to the log.
    EXPECT_TRUE(receiptSays(QStringLiteral("(preferences.json)")));
    EXPECT_FALSE(receiptSays(disk.path()));
    EXPECT_TRUE(panel.statusMessage().startsWith(QStringLiteral("Settings not saved: ")));
    EXPECT_TRUE(panel.statusMessage().contains(QStringLiteral("(preferences.json)")));
    EXPECT_FALSE(panel.statusMessage().contains(disk.path()));

    // The same run of failures is not said again; once space is back the next save succeeds.
    panel.setStatus(QStringLiteral("Ready"), false);
    settings.setShowMenuBarDate(!settings.showMenuBarDate());
    EXPECT_TRUE(holdsFor([&] { return panel.statusMessage() == QStringLiteral("Ready"); }, 300));
    disk.release();
    settings.setShowMenuBarDate(!settings.showMenuBarDate());
    EXPECT_TRUE(holdsFor([&] { return panel.statusMessage() == QStringLiteral("Ready"); }, 300));
}

TEST(DataFileNotice, AnAnnotationIndexThatCannotBeReadIsNamedAtStart)
{
    QTemporaryDir bindings;
    // A folder where the index goes: it cannot be read, and it is kept.
    const QString index = QDir(bindings.path()).filePath(QStringLiteral("annotation-library/index.json"));
    ASSERT_TRUE(QDir().mkpath(index));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindings.path());
    LaunchedDelegate launched(environment);

    ASSERT_TRUE(waitFor([&] { return receiptSays(QStringLiteral("annotation-library/index.json")); }))
        << FloatingFeedbackPresenter::shared().receiptWindow().message().toStdString();
    EXPECT_TRUE(receiptSays(QStringLiteral("nothing will be saved over it")));
    EXPECT_TRUE(QFileInfo(index).isDir());
}
