/*
 * Carries out built-in actions by id, using the services in the registry. run() dispatches the
 * actions that need no selection, while a screenshot goes through captureRequest() first and
 * finishCapture() once its picture exists. Text results pass through copied(), which makes success
 * depend on the clipboard write, and captures pass through record(), which feeds the store that
 * recapture and QR scanning read. The runner keeps no state of its own beyond a reference to the
 * registry, which must outlive it. Failures leave as exceptions.
 */
#include "core/execution/BuiltInActionRunner.h"

#include "core/actions/BuiltInActionID.h"
#include "core/execution/ActionReceiptFormatter.h"
#include "core/execution/ActionRegistry.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/TranslationTargetResolver.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownLinkFormatter.h"

namespace quorvel {
namespace {

using Case = ActionRegistryError::Case;

// Texts are translated when the result is built, so a result keeps the language that was current
// then.
ActionResult resultOf(
    L10nKey title, const QString& detail, std::optional<ActionReceipt> receipt = std::nullopt)
{
    return ActionResult { L10n::tr(title), detail, std::move(receipt) };
}

ActionResult resultOf(L10nKey title, L10nKey detail, std::optional<ActionReceipt> receipt = std::nullopt)
{
    return resultOf(title, L10n::tr(detail), std::move(receipt));
}

// Text made only of whitespace, such as a space and a newline, counts as blank.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Used both when there is no picture data and when the clipboard refuses the picture.
ActionRegistryError noImageCaptured()
{
    return ActionRegistryError::withReason(Case::screenCaptureFailed, L10nKey::actionErrorNoImageCaptured);
}

// A screenshot built-in: the selection it asks for and what it says about a copied picture.
struct CaptureBuiltIn {
    QLatin1StringView id;
    ScreenCaptureTarget target;
    ScreenCaptureSelectionOptions options;
    // Only goes into the request. What happens afterwards follows the action in the capture
    // result, which can differ.
    CaptureOverlayAction defaultAction;
    L10nKey copiedDetail;
};

// Returns null for an id that is not a screenshot, so callers also use it as the test for one. The
// pointer leads into a static table and stays valid after the call.
const CaptureBuiltIn* captureBuiltIn(const QString& id)
{
    namespace ID = BuiltInActionID;
    using Shape = ScreenCaptureShape;
    using Lock = ScreenCaptureAspectLock;
    using Target = ScreenCaptureTarget;
    using Action = CaptureOverlayAction;
    // Default options, declared before the table because the rows copy it while the table is
    // initialised.
    static const ScreenCaptureSelectionOptions rectangle;
    static const CaptureBuiltIn table[] = {
        { ID::captureScreenRegion, Target::region, rectangle, Action::copy,
            L10nKey::actionDetailScreenshotCopied },
        { ID::captureScreenRegionAndRecognize, Target::region, rectangle, Action::recognizeText,
            L10nKey::actionDetailScreenshotCopied },
        { ID::captureScreenRegionAndTranslate, Target::region, rectangle, Action::recognizeText,
            L10nKey::actionDetailScreenshotCopied },
        // Recording a capture with a region remembers that region, so this differs from a plain
        // region capture only in its detail.
        { ID::captureScreenRegionAndRemember, Target::region, rectangle, Action::copy,
            L10nKey::actionDetailScreenshotRegionRemembered },
        { ID::captureScreenEllipse, Target::region, { Shape::ellipse, std::nullopt }, Action::copy,
            L10nKey::actionDetailEllipseScreenshotCopied },
        { ID::captureScreenSquare, Target::region, { Shape::rectangle, Lock::square() }, Action::copy,
            L10nKey::actionDetailSquareScreenshotCopied },
        { ID::captureScreenAspect16x9, Target::region, { Shape::rectangle, Lock::ratio(16, 9) }, Action::copy,
            L10nKey::actionDetailAspect16x9ScreenshotCopied },
        { ID::captureScreenAspect4x3, Target::region, { Shape::rectangle, Lock::ratio(4, 3) }, Action::copy,
            L10nKey::actionDetailAspect4x3ScreenshotCopied },
        { ID::captureScreenWindow, Target::window, rectangle, Action::copy,
            L10nKey::actionDetailWindowScreenshotCopied },
        { ID::captureFullScreen, Target::fullScreen, rectangle, Action::copy,
            L10nKey::actionDetailFullScreenScreenshotCopied },
        { ID::captureDelayedScreen, Target::delayed, rectangle, Action::copy,
            L10nKey::actionDetailDelayedScreenshotCopied },
        { ID::captureSystemInteractive, Target::systemInteractive, rectangle, Action::copy,
            L10nKey::actionDetailSystemScreenshotCopied },
        { ID::recaptureLastScreenRegion, Target::region, rectangle, Action::copy,
            L10nKey::actionDetailPreviousScreenshotRegionCopied },
    };
    for (const CaptureBuiltIn& row : table)
        if (id == row.id)
            return &row;
    return nullptr;
}

} // namespace

ActionResult BuiltInActionRunner::run(const QString& id) const
{
    namespace ID = BuiltInActionID;
    if (id == ID::ocrClipboardImage)
        return recognizeClipboardImage();
    if (id == ID::translateClipboardText)
        return translateClipboardText();
    // Refused before the fallback at the end. Otherwise a screenshot id would reach
    // transformClipboardText, which could blame an empty clipboard for it.
    if (captureBuiltIn(id))
        throw ActionRegistryError::unsupportedBuiltInAction(id);
    if (id == ID::scanQRCodeFromScreenshot)
        return scanQRCodeFromScreenshot();
    if (id == ID::copyFilesAsMarkdownLinks)
        return copyFilesAsMarkdownLinks();
    // Every id not matched above is taken for a text transform, so unknown ids are rejected there.
    return transformClipboardText(id);
}

std::optional<ScreenCaptureRequest> BuiltInActionRunner::captureRequest(const QString& id) const
{
    const CaptureBuiltIn* row = captureBuiltIn(id);
    if (!row)
        return std::nullopt;
    // The region starts empty, and only the recapture built-in fills it in below.
    ScreenCaptureRequest request { row->target, row->options, row->defaultAction, std::nullopt };
    // Checked before the selection, so the user does not mark a region for a translation that
    // cannot run.
    if (id == BuiltInActionID::captureScreenRegionAndTranslate && !m_registry.translator->isAvailable())
        throw ActionRegistryError(Case::textTranslationUnavailable);
    if (id == BuiltInActionID::recaptureLastScreenRegion) {
        const auto& store = m_registry.recentScreenCaptureStore;
        // The store is optional. A missing store and a store with no remembered region end in the
        // same error.
        request.region = store ? store->lastRegion() : std::nullopt;
        if (!request.region)
            throw ActionRegistryError(Case::screenCaptureRegionUnavailable);
    }
    return request;
}

ActionResult BuiltInActionRunner::finishCapture(const QString& id, const CapturedScreenshot& captured) const
{
    // These two ids also have table rows, so they must be handled before the general lookup or
    // they would be finished as ordinary captures.
    if (id == BuiltInActionID::recaptureLastScreenRegion)
        return finishRecapture(captured);
    if (id == BuiltInActionID::captureScreenRegionAndTranslate)
        return finishRegionTranslation(captured);
    const CaptureBuiltIn* row = captureBuiltIn(id);
    if (!row)
        throw ActionRegistryError::unsupportedBuiltInAction(id);
    return finishCapturedScreenshot(captured, L10n::tr(row->copiedDetail));
}

StagedClipboard::Reads BuiltInActionRunner::clipboardReads(const QString& id)
{
    namespace ID = BuiltInActionID;
    // The first flag is for the built-in that calls readString, the second for the two that call
    // readImageData. A built-in that starts reading the clipboard in a job needs its flag here,
    // since the worker reads the staged copy. Screenshots set neither.
    return { id == ID::translateClipboardText,
        id == ID::ocrClipboardImage || id == ID::scanQRCodeFromScreenshot };
}

// Replaces title and detail but carries over the receipt, giving the same result as the last
// branch of finishTranslation.
ActionResult BuiltInActionRunner::translationKeptForNewerContent(const ActionResult& translated)
{
    return resultOf(L10nKey::actionTitleTranslated, L10nKey::actionDetailClipboardChangedNotOverwritten,
        translated.receipt);
}

// Finishes a capture according to the action chosen in the overlay. The order of the checks
// decides which error is reported and whether the capture is recorded: a picked colour returns
// unrecorded, a copy is recorded only after its write succeeds, and every other action is recorded
// first.
ActionResult BuiltInActionRunner::finishCapturedScreenshot(
    const CapturedScreenshot& captured, const QString& copiedDetail) const
{
    const ScreenCaptureResult& result = captured.result;
    const std::optional<QByteArray>& imageData = captured.imageData;
    // A picked colour wins over whatever action the overlay showed.
    if (result.pickedColorHex) {
        const QString& color = *result.pickedColorHex;
        return copied(color,
            resultOf(L10nKey::actionTitleCopied, L10n::tr(L10nKey::actionDetailPickedColorFormat, color),
                ActionReceiptFormatter::colorReceipt(color)));
    }
    if (result.action == CaptureOverlayAction::copy) {
        // The write comes before record(), so a refused picture does not replace the stored
        // capture.
        if (!imageData || !m_registry.clipboard->writeImageData(*imageData))
            throw noImageCaptured();
        record(captured);
        return resultOf(L10nKey::actionTitleCaptured, copiedDetail);
    }
    // Recorded before the next step runs, so a failure there still leaves the capture available
    // to the last-screenshot actions and to QR scanning.
    record(captured);
    // Cancel and translate are settled before the shared picture check below. Cancelling needs no
    // picture, and translation reports a missing translator ahead of a missing picture.
    switch (result.action) {
    case CaptureOverlayAction::cancel:
        throw ActionRegistryError(Case::screenCaptureCancelled);
    case CaptureOverlayAction::translate:
        if (!m_registry.translator->isAvailable())
            throw ActionRegistryError(Case::textTranslationUnavailable);
        if (!imageData)
            throw noImageCaptured();
        m_registry.screenCapturePostProcessor->translateScreenshot(*imageData, result.region);
        // The detail depends on whether the capture has a region: with one the translation is
        // described as in place, without one as a translated screenshot.
        return resultOf(L10nKey::actionTitleTranslated,
            result.region ? L10nKey::actionDetailTranslatedInPlace
                          : L10nKey::actionDetailScreenshotTranslated);
    default:
        break;
    }
    // Guards the remaining actions, which all dereference imageData.
    if (!imageData)
        throw noImageCaptured();
    switch (result.action) {
    case CaptureOverlayAction::annotate:
        m_registry.screenCapturePostProcessor->annotateScreenshot(*imageData);
        return resultOf(L10nKey::actionTitleCaptured, L10nKey::panelOpenedAnnotation);
    case CaptureOverlayAction::pin:
        m_registry.screenCapturePostProcessor->pinScreenshot(*imageData);
        return resultOf(L10nKey::actionTitleCaptured, L10nKey::actionDetailPinnedScreenshot);
    case CaptureOverlayAction::saveFile:
        m_registry.screenCapturePostProcessor->saveScreenshotPNG(*imageData);
        return resultOf(L10nKey::actionTitleCaptured, L10nKey::actionDetailChooseWhereToSaveScreenshot);
    case CaptureOverlayAction::recognizeText: {
        const QString text = m_registry.recognizer->recognizeText(*imageData);
        // Thrown before copied(), so a picture without text leaves the clipboard as it was.
        if (isBlank(text))
            throw ActionRegistryError::withReason(
                Case::textRecognitionFailed, L10nKey::actionErrorNoTextInScreenshot);
        return copied(text,
            resultOf(L10nKey::actionTitleCopied, L10nKey::actionDetailRecognizedTextFromScreenshot,
                ActionReceiptFormatter::recognizedTextReceipt(text)));
    }
    default:
        break;
    }
    throw noImageCaptured(); // copy, cancel and translate were handled above
}

// Tells two failures apart: no image on the clipboard gives clipboardImageEmpty, while an image
// with no readable text gives textRecognitionFailed with a reason.
ActionResult BuiltInActionRunner::recognizeClipboardImage() const
{
    const std::optional<QByteArray> image = m_registry.clipboard->readImageData();
    if (!image)
        throw ActionRegistryError(Case::clipboardImageEmpty);
    const QString text = m_registry.recognizer->recognizeText(*image);
    if (isBlank(text))
        throw ActionRegistryError::withReason(Case::textRecognitionFailed, L10nKey::actionErrorNoTextInImage);
    return copied(text,
        resultOf(L10nKey::actionTitleCopied, L10nKey::actionDetailRecognizedTextFromImage,
            ActionReceiptFormatter::recognizedTextReceipt(text)));
}

ActionResult BuiltInActionRunner::translateClipboardText() const
{
    const std::optional<QString> text = m_registry.clipboard->readString();
    if (!text || isBlank(*text))
        throw ActionRegistryError(Case::clipboardEmpty);
    const TranslationTargetResolver::LanguagePair pair = TranslationTargetResolver::resolve(*text);
    // Taken before the translation so that a copy made meanwhile shows up. If the count is 7 here
    // and 8 afterwards, finishTranslation leaves the clipboard alone.
    const int snapshot = m_registry.clipboard->changeCount();
    const QString translation
        = m_registry.translator->translate(*text, pair.sourceIdentifier, pair.targetIdentifier);
    // Checked before anything is written, so a blank answer cannot replace the source text.
    if (isBlank(translation))
        throw ActionRegistryError::withReason(
            Case::textTranslationFailed, L10nKey::actionErrorTranslationEmptyResult);
    // Only English is tested for; any other target is described as Chinese.
    const L10nKey detail = pair.targetIdentifier == TranslationTargetResolver::english
        ? L10nKey::actionDetailTranslatedToEnglish
        : L10nKey::actionDetailTranslatedToChinese;
    return finishTranslation(translation, snapshot, detail);
}

// Writes the translation if the change count still equals the snapshot, and otherwise returns it
// in the receipt only. A snapshot of -1 skips the comparison and always writes.
ActionResult BuiltInActionRunner::finishTranslation(
    const QString& translation, int clipboardSnapshot, L10nKey detailKey) const
{
    // Built before the branch because both results carry it.
    const ActionReceipt receipt = ActionReceiptFormatter::recognizedTextReceipt(translation);
    // Newer clipboard content is never overwritten by a translation of older content.
    if (clipboardSnapshot == -1 || clipboardSnapshot == m_registry.clipboard->changeCount()) {
        return copied(translation, resultOf(L10nKey::actionTitleCopied, detailKey, receipt));
    }
    return resultOf(
        L10nKey::actionTitleTranslated, L10nKey::actionDetailClipboardChangedNotOverwritten, receipt);
}

// In this built-in the overlay's recognizeText action, which is also its default, means translate.
// Any other choice, or a picked colour, is finished like an ordinary capture: choosing pin, for
// example, still pins.
ActionResult BuiltInActionRunner::finishRegionTranslation(const CapturedScreenshot& captured) const
{
    const ScreenCaptureResult& result = captured.result;
    if (result.pickedColorHex || result.action != CaptureOverlayAction::recognizeText)
        return finishCapturedScreenshot(captured, L10n::tr(L10nKey::actionDetailScreenshotCopied));
    if (!captured.imageData)
        throw noImageCaptured();
    // Recorded before translating, so the capture stays in the store if the translation throws.
    record(captured);
    // Availability is not tested again, since captureRequest already refused the run without a
    // translator.
    m_registry.screenCapturePostProcessor->translateScreenshot(*captured.imageData, result.region);
    return resultOf(L10nKey::actionTitleTranslated,
        result.region ? L10nKey::actionDetailTranslatedInPlace : L10nKey::actionDetailScreenshotTranslated);
}

// Always copies the picture, without looking at the result's action or a picked colour. As with an
// ordinary copy, the capture is recorded only after the clipboard has taken it.
ActionResult BuiltInActionRunner::finishRecapture(const CapturedScreenshot& captured) const
{
    if (!captured.imageData || !m_registry.clipboard->writeImageData(*captured.imageData))
        throw noImageCaptured();
    record(captured);
    return resultOf(L10nKey::actionTitleCaptured, L10nKey::actionDetailPreviousScreenshotRegionCopied);
}

ActionResult BuiltInActionRunner::scanQRCodeFromScreenshot() const
{
    // The latest capture wins over a newer clipboard image, whatever its age.
    std::optional<QByteArray> image;
    // The store may be missing or hold no capture yet; either way the clipboard image is tried
    // next.
    if (const auto& store = m_registry.recentScreenCaptureStore) {
        if (const std::optional<RecentScreenCapture> latest = store->snapshot())
            image = latest->imageData;
    }
    if (!image)
        image = m_registry.clipboard->readImageData();
    if (!image)
        throw ActionRegistryError(Case::barcodeImageEmpty);
    QStringList payloads;
    // Values are trimmed and blank ones dropped, while order and duplicates are kept. The payloads
    // "a ", " " and "b" become two lines, "a" and "b", and count as two values.
    for (const QString& payload : m_registry.barcodeRecognizer->recognizeBarcodes(*image)) {
        const QString trimmed = payload.trimmed();
        if (!trimmed.isEmpty())
            payloads.append(trimmed);
    }
    // Tested after the filtering, so codes that hold only whitespace are reported like no code at
    // all.
    if (payloads.isEmpty())
        throw ActionRegistryError::withReason(
            Case::barcodeRecognitionFailed, L10nKey::actionErrorNoQRCodeInImage);
    // Copied only: nothing is opened, not even a URL.
    const QString joined = payloads.join(u'\n');
    // One value gets a fixed text, while three values put the number 3 into the format text.
    const QString detail = payloads.size() == 1
        ? L10n::tr(L10nKey::actionDetailScannedQRText)
        : L10n::tr(L10nKey::actionDetailScannedQRValuesFormat, payloads.size());
    return copied(joined,
        resultOf(L10nKey::actionTitleCopied, detail, ActionReceiptFormatter::recognizedTextReceipt(joined)));
}

ActionResult BuiltInActionRunner::copyFilesAsMarkdownLinks() const
{
    // Reads file URLs, not text, so a path copied as plain text does not count as a file unless
    // the clipboard service offers it as one.
    const QList<QUrl> urls = m_registry.clipboard->readFileURLs();
    if (urls.isEmpty())
        throw ActionRegistryError(Case::clipboardNoFiles);
    const QString detail = urls.size() == 1
        ? L10n::tr(L10nKey::actionDetailCopiedOneFileMarkdown)
        : L10n::tr(L10nKey::actionDetailCopiedFilesMarkdownFormat, urls.size());
    return copied(MarkdownLinkFormatter::markdown(urls), resultOf(L10nKey::actionTitleCopied, detail));
}

ActionResult BuiltInActionRunner::transformClipboardText(const QString& id) const
{
    // The clipboard is read before the id is looked up, so an unknown id on an empty clipboard
    // reports the empty clipboard.
    const std::optional<QString> text = m_registry.clipboard->readString();
    if (!text || isBlank(*text))
        throw ActionRegistryError(Case::clipboardEmpty);
    // The registry's lookup supplies both the function to run and the detail text for its result,
    // so a new transform needs no change here.
    const std::optional<ClipboardTextTransform> transform = ActionRegistry::textTransform(id);
    if (!transform)
        throw ActionRegistryError::unsupportedBuiltInAction(id);
    const QString output = transform->run(*text);
    return copied(output, resultOf(L10nKey::actionTitleCopied, transform->detailKey));
}

// The caller builds the success result before the write is tried, but it is returned only if the
// write succeeds. If it fails, the exception discards the result along with its receipt.
ActionResult BuiltInActionRunner::copied(const QString& text, ActionResult result) const
{
    if (!m_registry.clipboard->writeString(text))
        throw ActionRegistryError(Case::clipboardNotUpdated);
    return result;
}

void BuiltInActionRunner::record(const CapturedScreenshot& captured) const
{
    // Without a store this does nothing and the action goes on. The picture data can be absent
    // here, because finishCapturedScreenshot records some actions before it checks for a picture.
    if (m_registry.recentScreenCaptureStore)
        m_registry.recentScreenCaptureStore->record(
            captured.result, captured.imageData, captured.plainImageData);
}

} // namespace quorvel
