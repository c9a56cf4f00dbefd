#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Without any display Ombril says what it needs instead of aborting inside Qt.
TEST(DisplayRequirement, WithoutADisplayOneLineExplainsWhyAndTheExitStatusIsOne)
{
    QTemporaryDir home;
    const struct {
        const char* wayland;
        const char* message;
    } rows[] = {
        { nullptr, "Ombril needs a graphical session: DISPLAY is not set.\n" },
        { "wayland-0",
            "Ombril needs X11: this Wayland session offers no XWayland display (DISPLAY is not set).\n" },
    };
    for (const auto& row : rows) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), home.filePath(QStringLiteral("bindings")));
        if (row.wayland)
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(row.wayland));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError(), QByteArray(row.message));
    }
}
