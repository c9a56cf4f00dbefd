#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>

// An Ombril started at login is the only process that started at login: what it starts (a bound
// application or script, its editor, its keyboard guard) is started by the user's hand, and an
// `ombril FILE` run there opens the file.
namespace {

using namespace x11kit;

constexpr QByteArrayView launchOrigin = "QUORVEL_LAUNCH_ORIGIN=";

bool namesTheLaunchOrigin(const QByteArray& environment)
{
    const QList<QByteArray> variables = environment.split('\0');
    return std::any_of(variables.begin(), variables.end(),
        [](const QByteArray& variable) { return variable.startsWith(launchOrigin); });
}

// The processes whose parent is `parent`, from /proc.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray stat = fileContents(QStringLiteral("/proc/%1/stat").arg(entry));
        // "pid (name) state ppid …": the name may hold spaces and parentheses.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children.append(entry.toLongLong());
    }
    return children;
}

TEST(LaunchOrigin, WhatAnOmbrilStartedAtLoginStartsDoesNotPassTheStartOnAndOpensAFileThroughIt)
{
    OmbrilLauncher ombril;
    ombril.acceptSyntheticModifiers();
    ombril.set("QUORVEL_LAUNCH_ORIGIN", QStringLiteral("login"));
    const QByteArray root = QFile::encodeName(ombril.file(QString()));
    ombril.writeFile(QStringLiteral("work/notes.md"), "# Notes\n");
    ombril.writeFile(QStringLiteral("record-environment.sh"), "env -0 > \"$1\"\n");
    const QString entry = ombril.file(QStringLiteral("data/applications/ombril-test-app.desktop"));
    ombril.writeFile(QStringLiteral("data/applications/ombril-test-app.desktop"),
        "[Desktop Entry]\nType=Application\nName=Ombril Test App\nExec=/bin/sh " + root
            + "/record-environment.sh " + root + "/app-environment\n");
    // A script that opens a file in Ombril, as a terminal Ombril opened would.
    ombril.writeFile(QStringLiteral("open-notes.sh"),
        "env -0 > '" + root + "/script-environment'\ncd '" + root + "/work' && exec '"
            + QFile::encodeName(OmbrilLauncher::builtExecutable()) + "' notes.md\n");
    ombril.writeBindings(R"([
  {"directKey": "j", "globalTrigger": true, "id": "key-j", "kind": "app", "subtitle": "",
   "target": ")"
        + entry.toUtf8() + R"(", "title": "App", "trigger": ""},
  {"directKey": "k", "globalTrigger": true, "id": "key-k", "kind": "shellScript", "subtitle": "",
   "target": ")"
        + root + R"(/open-notes.sh", "title": "Script", "trigger": ""}
])");
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();

    key(QStringLiteral("super+j"));
    const QString appEnvironment = ombril.file(QStringLiteral("app-environment"));
    ASSERT_TRUE(waitFor([&] { return fileContents(appEnvironment).contains("PATH="); }))
        << ombril.log().toStdString();
    EXPECT_FALSE(namesTheLaunchOrigin(fileContents(appEnvironment)));

    key(QStringLiteral("super+k"));
    EXPECT_TRUE(waitFor([] { return windowTitled(QStringLiteral("notes.md")) != 0; }))
        << ombril.log().toStdString();
    const QByteArray scriptEnvironment = fileContents(ombril.file(QStringLiteral("script-environment")));
    EXPECT_TRUE(scriptEnvironment.contains("PATH="));
    EXPECT_FALSE(namesTheLaunchOrigin(scriptEnvironment));

    // Ombril's own: the editor that shows the file, and the keyboard guard.
    const QList<qint64> children = childrenOf(ombril.process().processId());
    EXPECT_FALSE(children.isEmpty());
    for (const qint64 child : children) {
        const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).symLinkTarget();
        EXPECT_FALSE(namesTheLaunchOrigin(fileContents(QStringLiteral("/proc/%1/environ").arg(child))))
            << program.toStdString();
    }
}

} // namespace
