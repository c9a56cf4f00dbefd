#pragma once

#include "actions/RunningAppControlling.h"
#include "execution/BarcodeRecognizing.h"
#include "execution/ShellScriptRunning.h"
#include "execution/URLOpening.h"

#include <QProcessEnvironment>

#include <memory>

namespace quorvel {

class TesseractTextRecognizer;

// The desktop adapters the action registry runs on: what replaces the unavailable services.
namespace DesktopServices {

// QUORVEL_OPEN_LOG set and not empty: URLs are logged there instead of opened.
std::shared_ptr<URLOpening> makeURLOpener(const QProcessEnvironment& environment);
// Failing background scripts show a receipt for 2.4 s.
std::shared_ptr<ShellScriptRunning> makeShellScriptRunner();
// One engine for the whole process (Chinese and English): it is large and slow to load.
std::shared_ptr<TesseractTextRecognizer> textRecognizer();
std::shared_ptr<BarcodeRecognizing> makeBarcodeRecognizer();
// Running applications from the window manager's list; on X11 only (else the unavailable one).
std::shared_ptr<RunningAppControlling> makeRunningAppController();
// Loads the text recognition engine on a background thread.
void warmUpTextRecognition();

} // namespace DesktopServices

} // namespace quorvel
