/*
 * Drives a capture from start to finished picture inside one blocking call. A local event loop
 * runs until the selection reports an outcome or a timer gives up; a chosen selection is then
 * rendered on a pool thread while the calling thread keeps handling events.
 */
#include "x11/kit/CaptureSelection.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace x11kit {

using namespace quorvel;

std::optional<CapturedScreenshot> selectAndRender(
    ScreenCapturing& capturer, const ScreenCaptureRequest& request)
{
    const std::unique_ptr<ScreenCaptureSelection> selection = capturer.select(request);
    std::optional<ScreenCaptureSelected> chosen;
    QEventLoop loop;
    QObject::connect(
        selection.get(), &ScreenCaptureSelection::selected, &loop, [&](const ScreenCaptureSelected& s) {
            chosen = s;
            loop.quit();
        });
    QObject::connect(selection.get(), &ScreenCaptureSelection::cancelled, &loop, &QEventLoop::quit);
    QObject::connect(
        selection.get(), &ScreenCaptureSelection::failed, &loop, [&](const ActionFailure& failure) {
            ADD_FAILURE() << failure.localizedDescription().toStdString();
            loop.quit();
        });
    // With the loop as its context, the timer dies with it and cannot fire after the function
    // returns.
    QTimer::singleShot(15000, &loop, [&] {
        ADD_FAILURE() << "the selection never ended";
        loop.quit();
    });
    selection->start();
    loop.exec();
    if (!chosen)
        return std::nullopt;
    QFutureWatcher<std::optional<CapturedScreenshot>> worker;
    // The spy exists before the future is set, so even a very quick render is counted.
    QSignalSpy rendered(&worker, &QFutureWatcher<std::optional<CapturedScreenshot>>::finished);
    worker.setFuture(
        QtConcurrent::run([&capturer, selected = *chosen]() -> std::optional<CapturedScreenshot> {
            try {
                return capturer.render(selected);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                return std::nullopt;
            }
        }));
    if (!rendered.wait(10000))
        ADD_FAILURE() << "the picture was never made";
    // After a timeout this still blocks until the worker ends, which keeps the captured capturer
    // reference in use only during the call.
    return worker.result();
}

} // namespace x11kit
