#pragma once

#include "support/EventWait.h"

#include <QProcess>
#include <QRect>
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

// From xwininfo: xdotool's geometry counts the frame twice under a reparenting window manager.
inline QRect clientGeometry(quint32 window)
{
    const QString info = QString::fromUtf8(runServingEvents(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}));
    const auto value = [&](const QString& label) {
        const qsizetype at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    return QRect(value(QStringLiteral("Absolute upper-left X:")), value(QStringLiteral("Absolute upper-left Y:")),
        value(QStringLiteral("Width:")), value(QStringLiteral("Height:")));
}

inline QList<int> frameExtents(quint32 window)
{
    const QString line = QString::fromUtf8(runServingEvents(
        QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")}));
    QList<int> extents;
    for (const QString& value : line.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
        extents.append(value.trimmed().toInt());
    return extents.size() == 4 ? extents : QList<int> {0, 0, 0, 0};
}

// Whether the client of `window` fills `frame` less its frame extents (left, right, top, bottom).
// xterm sizes itself in character cells, so its size may fall short by less than one cell.
inline bool clientFillsFrame(quint32 window, const QRect& frame, const QList<int>& extents)
{
    const QRect client = frame.adjusted(extents[0], extents[2], -extents[1], -extents[3]);
    const QRect now = clientGeometry(window);
    return now.topLeft() == client.topLeft() && client.width() - now.width() < 16 && client.height() - now.height() < 24
        && now.width() <= client.width() && now.height() <= client.height();
}
