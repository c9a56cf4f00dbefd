/*
 * Turns exceptions of unrelated types into text or into one screenCaptureFailed registry error.
 * The type is found by throwing the pointer again and catching it, so the pointer handed in must
 * not be null.
 */
#include "core/execution/ScreenCaptureErrors.h"

#include "core/annotation/ScreenshotAnnotationRendererError.h"
#include "core/capture/CaptureDisplaySnapshotError.h"
#include "core/capture/WindowImageProviderError.h"

namespace quorvel::ScreenCaptureErrors {

ActionRegistryError failed(const QString& text)
{
    return ActionRegistryError(ActionRegistryError::Case::screenCaptureFailed, text);
}

// The first matching handler wins, so types with a description of their own stand before the
// general std::exception.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CaptureDisplaySnapshotError& e) {
        return e.description();
    } catch (const WindowImageProviderError& e) {
        return e.description();
    } catch (const ScreenshotAnnotationRendererError& e) {
        return e.description();
    } catch (const ActionRegistryError& e) {
        return e.errorDescription();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error.");
}

void rethrowWrapped(std::exception_ptr error, const QString& prefix)
{
    try {
        std::rethrow_exception(error);
    } catch (const ActionRegistryError&) {
        throw;
    } catch (...) {
    }
    // With the prefix "The screen could not be read. ", a thrown int gives "The screen could not
    // be read. Unknown error."
    throw failed(prefix + describe(error));
}

} // namespace quorvel::ScreenCaptureErrors
