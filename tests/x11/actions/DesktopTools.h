#pragma once

#include "support/EventWait.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a desktop tool while our own windows and clipboard keep serving requests; its output.
inline QByteArray runServingEvents(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    processEventsUntil([&] { return process.state() == QProcess::NotRunning; });
    return process.readAllStandardOutput();
}

// The first window titled exactly `title`, once it is mapped and active; 0 when it never is.
inline quint32 activatedWindowTitled(const QString& title)
{
    quint32 window = 0;
    const bool found = processEventsUntil([&] {
        window = QString::fromUtf8(runServingEvents(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')}))
                     .section(QLatin1Char('\n'), 0, 0)
                     .toUInt();
        return window != 0;
    });
    if (!found)
        return 0;
    const bool active = processEventsUntil([&] {
        runServingEvents(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window)});
        return runServingEvents(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed().toUInt() == window;
    });
    return active ? window : 0;
}
