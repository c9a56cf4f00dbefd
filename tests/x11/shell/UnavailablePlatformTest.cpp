#include "support/OmbrilProcess.h"

// The real ombril process with every platform service forced to its unavailable one.
namespace {
using namespace ombriltest;
} // namespace

TEST(UnavailablePlatform, StartsSaysGlobalKeysAreMissingAndStillShowsThePanel)
{
    Ombril ombril;
    const QString eventLog = ombril.root.filePath(QStringLiteral("run/events.log"));
    ombril.environment.insert(QStringLiteral("QUORVEL_PLATFORM"), QStringLiteral("unavailable"));
    ombril.environment.insert(QStringLiteral("QUORVEL_EVENT_LOG"), eventLog);
    QProcess app;
    ombril.start(app);
    QByteArray errors;
    EXPECT_TRUE(waitUntil([&] {
        errors += app.readAllStandardError();
        app.waitForReadyRead(50);
        return errors.contains("Global shortcuts are not available in this session.");
    })) << errors.toStdString();

    // A second launch asks the first to show its panel.
    QProcess second;
    second.setProcessEnvironment(ombril.environment);
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
    EXPECT_EQ(exitCodeAfter(second), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(waitUntil([&] { return readFile(eventLog).contains("panel.shown"); })) << readFile(eventLog).toStdString();

    app.terminate();
    EXPECT_EQ(exitCodeAfter(app), 0) << app.readAllStandardError().toStdString();
}
