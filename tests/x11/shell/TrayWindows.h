#pragma once

#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// Finding ombril's tray icon among the desktop's windows once trayer embeds it.
namespace traywindows {

inline QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

inline bool isInsideTrayer(const QString& window)
{
    // Qt maps the icon only once a tray embeds it; trayer's panel is the strip at the top edge.
    const QString info
        = QString::fromUtf8(run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), window }));
    static const QRegularExpression top(QStringLiteral("Absolute upper-left Y:\\s+(\\d+)"));
    const QRegularExpressionMatch y = top.match(info);
    return info.contains(QStringLiteral("IsViewable")) && y.hasMatch() && y.captured(1).toInt() < 30;
}

// The tray icon's window: Qt names it after the application, "Ombril", class "ombril" (as it
// names the panel): the one of them inside the tray.
inline QString trayIconWindow()
{
    static const QRegularExpression line(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"Ombril\": \\(\"ombril\" \"Ombril\"\\)"),
        QRegularExpression::MultilineOption);
    const QString tree = QString::fromUtf8(
        run(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") }));
    for (QRegularExpressionMatchIterator match = line.globalMatch(tree); match.hasNext();) {
        const QString window = match.next().captured(1);
        if (isInsideTrayer(window))
            return window;
    }
    return QString();
}

// The visible windows of ombril: its menus and windows once mapped.
inline qsizetype visibleOmbrilWindows()
{
    return x11kit::windows(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral("ombril") })
        .size();
}

// Right-clicks the tray icon and waits for its menu (one more visible window of ours); false
// when none appeared.
inline bool openTrayMenu(const QString& icon)
{
    const qsizetype before = visibleOmbrilWindows();
    x11kit::xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("5"),
        QStringLiteral("5"), QStringLiteral("click"), QStringLiteral("3") });
    return x11kit::waitFor([&] { return visibleOmbrilWindows() > before; });
}

} // namespace traywindows
