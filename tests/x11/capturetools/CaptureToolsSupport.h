#pragma once

#include "x11/kit/DesktopTool.h"

#include <QByteArray>
#include <QString>

namespace capturetools {

// What the clipboard offers as `target` ("TARGETS", "image/png", "UTF8_STRING").
inline QByteArray clipboard(const char* target)
{
    return x11kit::clipboardAs(target);
}

// Whether a mapped window with exactly this title shows.
inline bool showing(const QString& title)
{
    return !x11kit::windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                QStringLiteral("^") + title + QStringLiteral("$") })
                .isEmpty();
}

} // namespace capturetools
