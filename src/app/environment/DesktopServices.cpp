/*
 * Chooses the concrete adapter behind each desktop interface and returns it as a shared pointer.
 * The make functions build a new object on each call, while the text recognizer is one static
 * instance, so a warm-up prepares the same object that later callers receive.
 */
#include "environment/DesktopServices.h"

#include "feedback/FloatingFeedbackPresenter.h"
#include "platform/desktop/LoggingOpener.h"
#include "platform/desktop/SystemShellScriptRunner.h"
#include "platform/desktop/WorkspaceOpener.h"
#include "platform/ocr/TesseractTextRecognizer.h"
#include "platform/ocr/ZxingBarcodeRecognizer.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/X11RunningAppController.h"
#include "actions/UnavailableRunningAppController.h"

#include <QThreadPool>

namespace quorvel::DesktopServices {

std::shared_ptr<URLOpening> makeURLOpener(const QProcessEnvironment& environment)
{
    const QString log = environment.value(QStringLiteral("QUORVEL_OPEN_LOG"));
    // An unset variable and one set to nothing both read as empty, so either way URLs are really
    // opened.
    if (!log.isEmpty())
        return std::make_shared<LoggingOpener>(log);
    // A bound application that already runs comes to the front instead of starting again.
    return std::make_shared<WorkspaceOpener>([](const QString& desktopEntryPath) {
        // Evaluated anew at each call of the lambda; without X11 properties the && stops before a
        // controller is constructed.
        return X11Properties::ofApplication() && X11RunningAppController().activate(desktopEntryPath);
    });
}

std::shared_ptr<ShellScriptRunning> makeShellScriptRunner()
{
    return std::make_shared<SystemShellScriptRunner>([](const QString& message) {
        FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt {message}, 2.4);
    });
}

std::shared_ptr<TesseractTextRecognizer> textRecognizer()
{
    static const auto shared = std::make_shared<TesseractTextRecognizer>(QStringLiteral("chi_sim+eng"));
    return shared;
}

std::shared_ptr<BarcodeRecognizing> makeBarcodeRecognizer()
{
    return std::make_shared<ZxingBarcodeRecognizer>();
}

std::shared_ptr<RunningAppControlling> makeRunningAppController()
{
    if (!X11Properties::ofApplication())
        return std::make_shared<UnavailableRunningAppController>();
    return std::make_shared<X11RunningAppController>();
}

void warmUpTextRecognition()
{
    // The capture is evaluated on the calling thread, so a first call constructs the recognizer
    // there and only warmUp() runs in the pool; the copied pointer keeps it alive until the task
    // is done.
    QThreadPool::globalInstance()->start([recognizer = textRecognizer()] { recognizer->warmUp(); });
}

} // namespace quorvel::DesktopServices
