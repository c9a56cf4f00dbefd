#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

// The real ombril process with the calculator on Super+K.
namespace {

using namespace x11kit;

struct DeskOmbril : ::testing::Test {
    OmbrilLauncher ombril;

    void SetUp() override
    {
        ombril.acceptSyntheticModifiers();
        ombril.writeBindings(R"([
  {"directKey": "k", "globalTrigger": true, "id": "key-k", "kind": "builtInAction", "subtitle": "",
   "target": "openCalculator", "title": "Calculator", "trigger": ""}
])");
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    }

    void TearDown() override { ombril.stop(); }
};

TEST_F(DeskOmbril, TypingAnExpressionAndReturnPutsItsAnswerOnTheClipboard)
{
    key(QStringLiteral("super+k"));
    quint32 calculator = 0;
    ASSERT_TRUE(waitFor([&] { return (calculator = windowTitled(QStringLiteral("Calculator"))) != 0; }))
        << ombril.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return activeWindow() == calculator; }));
    type(QStringLiteral("1+2*3"));
    key(QStringLiteral("Return"));
    QByteArray clipboard;
    EXPECT_TRUE(waitFor([&] {
        clipboard = runTool(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") })
                        .output;
        return clipboard == "7";
    })) << clipboard.toStdString();
}

TEST_F(DeskOmbril, AFileGivenToASecondLaunchOpensInTheRunningEditor)
{
    ombril.writeFile(QStringLiteral("work/notes.md"), "# Notes\n");
    QProcess second;
    second.setProcessEnvironment(ombril.environment());
    second.setWorkingDirectory(ombril.file(QStringLiteral("work")));
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), { QStringLiteral("notes.md") });
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(second), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("notes.md")) != 0; }))
        << ombril.log().toStdString();
    EXPECT_TRUE(ombril.process().state() == QProcess::Running);
}

} // namespace
