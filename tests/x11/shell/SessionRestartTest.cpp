#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TestSessionManager.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <X11/SM/SM.h>

// Ombril under an X11 session manager: launch at login brings it back with the session, so the
// session manager is told never to restart it, and the command it was given anyway starts no
// second copy.
using namespace x11kit;

TEST(SessionRestart, TheSessionManagerIsToldNeverToRestartOmbril)
{
    // A checkpoint saves the state only; the session's end commits data, and ends Ombril.
    const struct {
        int saveType;
        bool shutdown;
    } saves[] = { { SmSaveLocal, false }, { SmSaveGlobal, true } };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.shutdown ? "the session ends" : "a checkpoint");
        TestSessionManager manager;
        ASSERT_FALSE(manager.address().isEmpty());
        OmbrilLauncher ombril;
        ombril.set("SESSION_MANAGER", QString::fromLatin1(manager.address()));
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        ASSERT_TRUE(manager.hasClient()) << ombril.log().toStdString();
        manager.askToSave(save.saveType, save.shutdown);
        ASSERT_TRUE(waitFor([&] { return manager.savesDone() == 1; })) << ombril.log().toStdString();
        EXPECT_EQ(manager.restartHint(), std::optional<int>(SmRestartNever));
        const QStringList restart = manager.restartCommand();
        ASSERT_EQ(restart.size(), 3) << restart.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(restart.at(1), QStringLiteral("-session"));
        if (save.shutdown) {
            EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
            continue;
        }
        // A session manager that restarts it all the same finds it running: nothing is handed over.
        // (This one serves a single client, and is not served while the test waits for an exit.)
        QProcessEnvironment environment = ombril.environment();
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        QProcess restarted;
        restarted.setProcessEnvironment(environment);
        restarted.start(restart.at(0), restart.mid(1));
        EXPECT_EQ(OmbrilLauncher::exitCodeOf(restarted), 0) << restarted.readAllStandardError().toStdString();
        QProcess reopened;
        reopened.setProcessEnvironment(environment);
        reopened.start(restart.at(0), {});
        EXPECT_EQ(OmbrilLauncher::exitCodeOf(reopened), 0);
        EXPECT_TRUE(waitFor([&] { return ombril.log().contains("request from a second launch"); }));
        EXPECT_EQ(ombril.log().count("request from a second launch"), 1) << ombril.log().toStdString();
    }
}

namespace {

// Starts `ombril` as a session manager restores it, launched as a user's (no test bindings
// folder, which presents nothing), past the guide.
bool startAsRestored(OmbrilLauncher& ombril)
{
    ombril.environment().remove(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    ombril.writePreferences(R"({"QuorvelAppLanguage": "english", "OmbrilOnboardingVersion": 2})");
    ombril.setArguments({ QStringLiteral("-session"), QStringLiteral("1f2e_1") });
    return ombril.start();
}

// The exit code of another start of ombril, on its folders, with `origin` as its launch origin.
int launchBeside(OmbrilLauncher& ombril, const QString& origin)
{
    QProcessEnvironment environment = ombril.environment();
    if (origin.isEmpty())
        environment.remove(QStringLiteral("QUORVEL_LAUNCH_ORIGIN"));
    else
        environment.insert(QStringLiteral("QUORVEL_LAUNCH_ORIGIN"), origin);
    QProcess launch;
    launch.setProcessEnvironment(environment);
    launch.start(OmbrilLauncher::builtExecutable(), {});
    return OmbrilLauncher::exitCodeOf(launch);
}

} // namespace

TEST(SessionRestart, ASessionManagersStartIsAQuietStartAsAtLogin)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(startAsRestored(ombril)) << ombril.log().toStdString();
    // An ordinary launch shows the panel right after this.
    EXPECT_TRUE(holdsFor([&] { return ombril.count("panel.shown") == 0; }, 3000))
        << ombril.log().toStdString();
}

// The session manager restores Ombril before the autostart entry runs: the start at login finds
// it running and leaves it be, while a launch of the user's still brings up the panel.
TEST(SessionRestart, AStartAtLoginBesideARestoredOmbrilShowsNothingAndALaunchStillShowsThePanel)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(startAsRestored(ombril)) << ombril.log().toStdString();

    EXPECT_EQ(launchBeside(ombril, QStringLiteral("login")), 0) << ombril.log().toStdString();
    EXPECT_TRUE(holdsFor([&] { return ombril.count("panel.shown") == 0; }, 3000))
        << ombril.log().toStdString();
    EXPECT_FALSE(ombril.log().contains("request from a second launch")) << ombril.log().toStdString();

    EXPECT_EQ(launchBeside(ombril, {}), 0) << ombril.log().toStdString();
    EXPECT_TRUE(ombril.waitForEvents("panel.shown", 1)) << ombril.log().toStdString();
    EXPECT_EQ(ombril.log().count("request from a second launch: reopen"), 1) << ombril.log().toStdString();
}
