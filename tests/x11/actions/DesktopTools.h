#pragma once

#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QRect>
#include <QString>

// The first window titled exactly `title`, once it is mapped and active; 0 when it never is.
inline quint32 activatedWindowTitled(const QString& title)
{
    quint32 window = 0;
    const bool found = x11kit::waitFor([&] {
        window = x11kit::windowTitled(title);
        return window != 0;
    });
    return found && x11kit::activate(window) ? window : 0;
}

// From xwininfo: xdotool's geometry counts the frame twice under a reparenting window manager.
inline QRect clientGeometry(quint32 window)
{
    const QString info = QString::fromUtf8(
        x11kit::runTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) })
            .output);
    const auto value = [&](const QString& label) {
        const qsizetype at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    return QRect(value(QStringLiteral("Absolute upper-left X:")),
        value(QStringLiteral("Absolute upper-left Y:")), value(QStringLiteral("Width:")),
        value(QStringLiteral("Height:")));
}

inline QList<int> frameExtents(quint32 window)
{
    const QString line = QString::fromUtf8(x11kit::runTool(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS") })
                                               .output);
    QList<int> extents;
    for (const QString& value : line.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
        extents.append(value.trimmed().toInt());
    return extents.size() == 4 ? extents : QList<int> { 0, 0, 0, 0 };
}

// Whether the client of `window` fills `frame` less its frame extents (left, right, top, bottom).
// xterm sizes itself in character cells, so its size may fall short by less than one cell.
inline bool clientFillsFrame(quint32 window, const QRect& frame, const QList<int>& extents)
{
    const QRect client = frame.adjusted(extents[0], extents[2], -extents[1], -extents[3]);
    const QRect now = clientGeometry(window);
    return now.topLeft() == client.topLeft() && client.width() - now.width() < 16
        && client.height() - now.height() < 24 && now.width() <= client.width()
        && now.height() <= client.height();
}
