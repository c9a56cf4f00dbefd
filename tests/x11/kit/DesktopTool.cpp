/*
 * Controls and inspects the desktop by running command line tools, each in its own process:
 * xdotool for input and windows, xclip for the clipboard, xrandr for monitors. Everything goes
 * through runTool. Callers for which failure is an ordinary answer use it directly and return an
 * empty value, 0 or (-1, -1), while input actions go through xdotool(), which turns a bad exit
 * into a test failure.
 */
#include "DesktopTool.h"

#include "Wait.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace x11kit {

// An exit code of -1 stands for a tool that did not start, ran past the time limit or crashed;
// errors then holds the start error or whatever the tool had written.
ToolRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return { -1, {}, process.errorString().toUtf8() };
    if (!input.isNull())
        process.write(input);
    // Closing its standard input gives the tool an end of file; one that reads to the end would
    // otherwise wait forever.
    process.closeWriteChannel();
    if (!waitFor([&] { return process.state() == QProcess::NotRunning; })) {
        process.kill();
        process.waitForFinished();
        return { -1, process.readAllStandardOutput(), process.readAllStandardError() };
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return { code, process.readAllStandardOutput(), process.readAllStandardError() };
}

QByteArray clipboardAs(const char* target)
{
    const ToolRun run = runTool(QStringLiteral("xclip"),
        { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QString::fromLatin1(target) });
    // A transfer cut off by the time limit (a large image on a busy machine) is no content.
    return run.exitCode == 0 ? run.output : QByteArray();
}

// A failed run is reported but does not stop the test, and the trimmed output is still returned.
QString xdotool(const QStringList& arguments)
{
    const ToolRun run = runTool(QStringLiteral("xdotool"), arguments);
    EXPECT_EQ(run.exitCode, 0) << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                               << run.errors.toStdString();
    return QString::fromUtf8(run.output).trimmed();
}

void key(const QString& sequence, int delayMs)
{
    // The sequence is split at spaces into separate arguments: "ctrl+a Delete" presses two chords
    // in turn.
    xdotool(QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs) }
        + sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

void type(const QString& text, int delayMs)
{
    // The text stays a single argument, so its spaces are typed as they are.
    xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text });
}

void clickAt(QPoint global, int button)
{
    xdotool({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("click"), QString::number(button) });
}

// The whole drag is one xdotool run, so press, moves and release keep their order.
void dragBy(QPoint from, QPoint offset)
{
    QStringList arguments { QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
        QStringLiteral("mousedown"), QStringLiteral("1") };
    constexpr int steps = 4;
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target: an offset of
        // 40 gives 10, 20, 30 and 40.
        const QPoint at = from + offset * step / steps;
        arguments << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y());
    }
    xdotool(arguments << QStringLiteral("mouseup") << QStringLiteral("1"));
}

QPoint windowPosition(quint32 window)
{
    // With --shell the geometry comes as lines such as X=12 and Y=34, which the loop below picks
    // out.
    const ToolRun run = runTool(QStringLiteral("xdotool"),
        { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window) });
    int x = -1;
    int y = -1;
    for (const QByteArray& line : run.output.split('\n')) {
        if (line.startsWith("X="))
            x = line.mid(2).toInt();
        else if (line.startsWith("Y="))
            y = line.mid(2).toInt();
    }
    return run.exitCode == 0 ? QPoint(x, y) : QPoint(-1, -1);
}

QList<quint32> windows(const QStringList& criteria)
{
    // xdotool's search exits 1 when it finds nothing, and also when any window on the display,
    // matching or not, is destroyed while it walks the tree (Debian's xdotool ends on that
    // BadWindow): such a walk tells nothing and is made again.
    const auto search = [&] {
        return runTool(QStringLiteral("xdotool"), QStringList { QStringLiteral("search") } + criteria);
    };
    ToolRun run = search();
    // Counting the first search, at most 20 are made; an exit of 1 without an X error is taken as
    // a plain "nothing found".
    for (int attempt = 1; attempt < 20 && run.exitCode == 1 && run.errors.contains("X Error"); ++attempt)
        run = search();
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
    // The name is matched as a regular expression, anchored so that "Panel" does not also find
    // "Panel settings". Special characters in the title act as pattern characters.
    const QList<quint32> found = windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
        QLatin1Char('^') + title + QLatin1Char('$') });
    return found.isEmpty() ? 0 : found.first();
}

quint32 activeWindow()
{
    // Having no active window is a valid answer here, so a failed run gives 0 instead of a test
    // failure.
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

QByteArray splitIntoTwoMonitors()
{
    // The geometry reads width/millimetres x height/millimetres + x + y: two areas of 640 by 800
    // pixels, the second starting where the first ends, at x 640.
    const ToolRun left = runTool(QStringLiteral("xrandr"),
        { QStringLiteral("--setmonitor"), QStringLiteral("left"), QStringLiteral("640/170x800/220+0+0"),
            QStringLiteral("screen") });
    const ToolRun right = runTool(QStringLiteral("xrandr"),
        { QStringLiteral("--setmonitor"), QStringLiteral("right"), QStringLiteral("640/170x800/220+640+0"),
            QStringLiteral("none") });
    if (left.exitCode == 0 && right.exitCode == 0)
        return {};
    // The fixed suffix keeps the result non-empty even when xrandr printed nothing, since an empty
    // result means success.
    return left.errors + right.errors + QByteArrayLiteral(" (xrandr failed)");
}

void joinTheTwoMonitors()
{
    // These names must match the ones given in splitIntoTwoMonitors. Results are ignored, so a
    // monitor that was never made does no harm.
    for (const char* name : { "left", "right" })
        (void)runTool(
            QStringLiteral("xrandr"), { QStringLiteral("--delmonitor"), QString::fromLatin1(name) });
}

} // namespace x11kit
