#pragma once

#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QProcess>
#include <QRect>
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

// Where a window is on screen, and whether it is viewable; an empty rectangle for a window that
// is gone.
inline std::pair<QRect, bool> placeOf(const QString& window)
{
    const QString info
        = QString::fromUtf8(run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), window }));
    auto number = [&](const char* label) {
        const QRegularExpression field(QLatin1StringView(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return field.match(info).captured(1).toInt();
    };
    return { QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height")),
        info.contains(QStringLiteral("IsViewable")) };
}

inline bool isInsideTrayer(const QString& window)
{
    // Qt maps the icon only once a tray embeds it; trayer's panel is the strip at the top edge.
    const auto [place, viewable] = placeOf(window);
    return viewable && !place.isEmpty() && place.y() < 30;
}

// The tray icons' windows: Qt names them after the application, "Ombril", class "ombril" (as it
// names the panel): those of them inside the tray.
inline QStringList trayIconWindows()
{
    static const QRegularExpression line(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"Ombril\": \\(\"ombril\" \"Ombril\"\\)"),
        QRegularExpression::MultilineOption);
    const QString tree = QString::fromUtf8(
        run(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") }));
    QStringList icons;
    for (QRegularExpressionMatchIterator match = line.globalMatch(tree); match.hasNext();) {
        const QString window = match.next().captured(1);
        if (isInsideTrayer(window))
            icons.append(window);
    }
    return icons;
}

inline QString trayIconWindow()
{
    return trayIconWindows().value(0);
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
