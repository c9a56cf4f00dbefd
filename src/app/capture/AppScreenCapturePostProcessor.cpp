/*
 * Passes a finished screenshot to one of three handlers through a single helper, which either
 * throws in the caller when the handler is unset or queues the call on the context object's event
 * loop. The handler table is shared and must not be null.
 */
#include "app/capture/AppScreenCapturePostProcessor.h"

#include "core/execution/ActionRegistryError.h"

namespace quorvel {

AppScreenCapturePostProcessor::AppScreenCapturePostProcessor(
    QObject* context, std::shared_ptr<const Handlers> handlers)
    : m_context(context)
    , m_handlers(std::move(handlers))
{
}

void AppScreenCapturePostProcessor::annotateScreenshot(const QByteArray& imageData)
{
    post(m_handlers->annotate, L10nKey::actionErrorScreenshotAnnotationUnavailable, imageData);
}

void AppScreenCapturePostProcessor::pinScreenshot(const QByteArray& imageData)
{
    post(m_handlers->pin, L10nKey::actionErrorScreenshotPinningUnavailable, imageData);
}

void AppScreenCapturePostProcessor::saveScreenshotPNG(const QByteArray& imageData)
{
    post(m_handlers->save, L10nKey::actionErrorScreenshotSavingUnavailable, imageData);
}

void AppScreenCapturePostProcessor::post(
    const Handler& handler, L10nKey unavailable, const QByteArray& imageData)
{
    if (!handler)
        throw ActionRegistryError::withReason(ActionRegistryError::Case::screenCaptureFailed, unavailable);
    // The queued lambda copies the handler and the byte array, so neither reference has to outlive
    // this call.
    const QPointer<QObject> context = m_context;
    if (!context)
        return;
    // Queued on the context, so nothing runs once it is gone.
    QMetaObject::invokeMethod(
        context.data(), [handler, imageData] { handler(imageData); }, Qt::QueuedConnection);
}

} // namespace quorvel
