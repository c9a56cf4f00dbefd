/*
 * Launches the built executable once per table row with a display setup it cannot use, then checks
 * standard error and the exit status. A helper picks a display number that is free, and the rows
 * combine a missing or unreachable DISPLAY with and without a Wayland session.
 */
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A display number no X server on this machine holds (no socket, no lock file).
QString unusedDisplay()
{
    // Steps up from 9000 until neither the socket nor the lock file exists: if only
    // /tmp/.X9000-lock is there, the result is ":9001".
    int number = 9000;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
        || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    return QStringLiteral(":%1").arg(number);
}

} // namespace

// Without a display it can reach Ombril says what it needs instead of aborting inside Qt.
TEST(DisplayRequirement, WithoutADisplayOneLineExplainsWhyAndTheExitStatusIsOne)
{
    QTemporaryDir home;
    const QString unreachable = unusedDisplay();
    // WAYLAND_DISPLAY changes the message only while DISPLAY is unset; with an unreachable display
    // both rows expect the same text.
    const struct {
        QString display;
        const char* wayland;
        QByteArray message;
    } rows[] = {
        { {}, nullptr, "Ombril needs a graphical session: DISPLAY is not set.\n" },
        { {}, "wayland-0",
            "Ombril needs X11: this Wayland session offers no XWayland display (DISPLAY is not set).\n" },
        { unreachable, nullptr,
            "Ombril needs a graphical session: the display " + unreachable.toUtf8()
                + " cannot be opened.\n" },
        { unreachable, "wayland-0",
            "Ombril needs a graphical session: the display " + unreachable.toUtf8()
                + " cannot be opened.\n" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        // Starts empty instead of from the system environment, so a DISPLAY or WAYLAND_DISPLAY of
        // the session running the tests cannot reach the child.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), home.filePath(QStringLiteral("bindings")));
        if (!row.display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), row.display);
        if (row.wayland)
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(row.wayland));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForFinished(20000));
        // An abort would count as CrashExit, and the exit code means something only after a normal
        // exit.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError(), row.message);
    }
}
