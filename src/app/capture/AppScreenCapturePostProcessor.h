#pragma once

#include "core/execution/ScreenCapturePostProcessing.h"
#include "core/l10n/L10nKey.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace quorvel {

// The windows that follow a capture, for the action registry: each step is handed to the main
// thread and returns at once. A step whose window this build does not have yet names what is
// unavailable; once the wiring that owns the handlers is gone, every step does nothing.
class AppScreenCapturePostProcessor final : public ScreenCapturePostProcessing {
public:
    using Handler = std::function<void(const QByteArray& imageData)>;
    struct Handlers {
        Handler annotate;
        Handler pin;
        Handler save;
    };

    // `context` lives on the main thread; its end ends the steps. The handlers are read at each
    // step, so a subsystem built later can still set its own.
    AppScreenCapturePostProcessor(QObject* context, std::shared_ptr<const Handlers> handlers);

    void annotateScreenshot(const QByteArray& imageData) override;
    void pinScreenshot(const QByteArray& imageData) override;
    void saveScreenshotPNG(const QByteArray& imageData) override;

private:
    void post(const Handler& handler, L10nKey unavailable, const QByteArray& imageData);

    QPointer<QObject> m_context;
    std::shared_ptr<const Handlers> m_handlers;
};

} // namespace quorvel
