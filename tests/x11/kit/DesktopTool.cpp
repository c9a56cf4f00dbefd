#include "DesktopTool.h"

#include "Wait.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace x11kit {

ToolRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return { -1, {}, process.errorString().toUtf8() };
    if (!input.isNull())
        process.write(input);
    process.closeWriteChannel();
    if (!waitFor([&] { return process.state() == QProcess::NotRunning; })) {
        process.kill();
        process.waitForFinished();
        return { -1, process.readAllStandardOutput(), process.readAllStandardError() };
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return { code, process.readAllStandardOutput(), process.readAllStandardError() };
}

QString xdotool(const QStringList& arguments)
{
    const ToolRun run = runTool(QStringLiteral("xdotool"), arguments);
    EXPECT_EQ(run.exitCode, 0) << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                               << run.errors.toStdString();
    return QString::fromUtf8(run.output).trimmed();
}

void key(const QString& sequence, int delayMs)
{
    xdotool(QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs) }
        + sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

void type(const QString& text, int delayMs)
{
    xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text });
}

void clickAt(QPoint global, int button)
{
    xdotool({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("click"), QString::number(button) });
}

QList<quint32> windows(const QStringList& criteria)
{
    // xdotool's search exits 1 when it finds nothing.
    const ToolRun run
        = runTool(QStringLiteral("xdotool"), QStringList { QStringLiteral("search") } + criteria);
    EXPECT_TRUE(run.exitCode == 0 || (run.exitCode == 1 && run.output.trimmed().isEmpty()))
        << "xdotool search " << criteria.join(QLatin1Char(' ')).toStdString() << ": "
        << run.errors.toStdString();
    QList<quint32> found;
    for (const QByteArray& line : run.output.split('\n')) {
        if (!line.trimmed().isEmpty())
            found.append(line.trimmed().toUInt());
    }
    return found;
}

quint32 windowTitled(const QString& title)
{
    const QList<quint32> found = windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
        QLatin1Char('^') + title + QLatin1Char('$') });
    return found.isEmpty() ? 0 : found.first();
}

quint32 activeWindow()
{
    const ToolRun run = runTool(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow") });
    return run.exitCode == 0 ? run.output.trimmed().toUInt() : 0;
}

bool activate(quint32 window)
{
    // The window manager may hand the focus on once more while it settles: asked again until it holds.
    return waitFor([&] {
        xdotool({ QStringLiteral("windowactivate"), QString::number(window) });
        return activeWindow() == window;
    });
}

} // namespace x11kit
