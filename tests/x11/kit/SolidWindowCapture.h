#pragma once

#include "core/capture/ScreenCaptureRegion.h"

#include <QString>

namespace x11kit {

// Another client's window of one colour (an xterm at `geometry`; our own windows are never
// offered), picked through a scripted overlay: the PNG has the size of the window's offered
// rectangle and the colour inside it. `ownPicture`: whether the window's own pixmap was read,
// rather than its rectangle cropped from the frozen displays. `offered`, when given, is set to
// the rectangle the window was offered as.
void expectSolidWindowCaptured(bool ownPicture, const QString& geometry = QStringLiteral("40x12+300+200"),
    quorvel::ScreenCaptureRegion* offered = nullptr);

} // namespace x11kit
