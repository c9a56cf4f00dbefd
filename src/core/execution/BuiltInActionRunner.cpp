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

ActionResult resultOf(
    L10nKey title, const QString& detail, std::optional<ActionReceipt> receipt = std::nullopt)
{
    return ActionResult { L10n::tr(title), detail, std::move(receipt) };
}

ActionResult resultOf(L10nKey title, L10nKey detail, std::optional<ActionReceipt> receipt = std::nullopt)
{
    return resultOf(title, L10n::tr(detail), std::move(receipt));
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

ActionRegistryError noImageCaptured()
{
    return ActionRegistryError::withReason(Case::screenCaptureFailed, L10nKey::actionErrorNoImageCaptured);
}

CapturedScreenshot confirmed(const std::optional<CapturedScreenshot>& captured)
{
    if (!captured)
        throw ActionRegistryError(Case::screenCaptureCancelled);
    return *captured;
}

struct PlainCapture {
    QLatin1StringView id;
    ScreenCaptureTarget target;
    L10nKey copiedDetail;
};

struct ShapedCapture {
    QLatin1StringView id;
    ScreenCaptureSelectionOptions options;
    L10nKey copiedDetail;
};

} // namespace

ActionResult BuiltInActionRunner::run(const QString& id) const
{
    namespace ID = BuiltInActionID;
    if (id == ID::ocrClipboardImage)
        return recognizeClipboardImage();
    if (id == ID::translateClipboardText)
        return translateClipboardText();
    if (id == ID::captureScreenRegionAndTranslate)
        return captureScreenRegionAndTranslate();
    if (id == ID::captureScreenRegion)
        return capture(ScreenCaptureTarget::region, L10nKey::actionDetailScreenshotCopied);

    using Shape = ScreenCaptureShape;
    using Lock = ScreenCaptureAspectLock;
    static const ShapedCapture shaped[] = {
        { ID::captureScreenEllipse, { Shape::ellipse, std::nullopt },
            L10nKey::actionDetailEllipseScreenshotCopied },
        { ID::captureScreenSquare, { Shape::rectangle, Lock::square() },
            L10nKey::actionDetailSquareScreenshotCopied },
        { ID::captureScreenAspect16x9, { Shape::rectangle, Lock::ratio(16, 9) },
            L10nKey::actionDetailAspect16x9ScreenshotCopied },
        { ID::captureScreenAspect4x3, { Shape::rectangle, Lock::ratio(4, 3) },
            L10nKey::actionDetailAspect4x3ScreenshotCopied },
    };
    for (const ShapedCapture& row : shaped)
        if (id == row.id)
            return captureShaped(row.options, row.copiedDetail);

    if (id == ID::captureScreenRegionAndRecognize) {
        const CapturedScreenshot captured = confirmed(m_registry.screenCapturer->capture(
            ScreenCaptureTarget::region, CaptureOverlayAction::recognizeText));
        return finishCapturedScreenshot(
            captured.result, captured.imageData, L10n::tr(L10nKey::actionDetailScreenshotCopied));
    }
    if (id == ID::captureScreenRegionAndRemember)
        return captureRegionToRemember();

    static const PlainCapture plain[] = {
        { ID::captureScreenWindow, ScreenCaptureTarget::window, L10nKey::actionDetailWindowScreenshotCopied },
        { ID::captureFullScreen, ScreenCaptureTarget::fullScreen,
            L10nKey::actionDetailFullScreenScreenshotCopied },
        { ID::captureDelayedScreen, ScreenCaptureTarget::delayed,
            L10nKey::actionDetailDelayedScreenshotCopied },
        { ID::captureSystemInteractive, ScreenCaptureTarget::systemInteractive,
            L10nKey::actionDetailSystemScreenshotCopied },
    };
    for (const PlainCapture& row : plain)
        if (id == row.id)
            return capture(row.target, row.copiedDetail);

    if (id == ID::recaptureLastScreenRegion)
        return recaptureLastScreenRegion();
    if (id == ID::scanQRCodeFromScreenshot)
        return scanQRCodeFromScreenshot();
    if (id == ID::copyFilesAsMarkdownLinks)
        return copyFilesAsMarkdownLinks();
    return transformClipboardText(id);
}

ActionResult BuiltInActionRunner::capture(ScreenCaptureTarget target, L10nKey copiedDetail) const
{
    const CapturedScreenshot captured
        = confirmed(m_registry.screenCapturer->capture(target, CaptureOverlayAction::copy));
    return finishCapturedScreenshot(captured.result, captured.imageData, L10n::tr(copiedDetail));
}

ActionResult BuiltInActionRunner::captureShaped(
    const ScreenCaptureSelectionOptions& options, L10nKey copiedDetail) const
{
    const CapturedScreenshot captured
        = confirmed(m_registry.screenCapturer->captureShapedRegionSelection(options));
    return finishCapturedScreenshot(captured.result, captured.imageData, L10n::tr(copiedDetail));
}

ActionResult BuiltInActionRunner::captureRegionToRemember() const
{
    // Recording a capture with a region remembers that region, so this differs from a plain
    // region capture only in the selection it asks for and in its detail.
    const CapturedScreenshot captured = confirmed(m_registry.screenCapturer->captureRegionSelection());
    return finishCapturedScreenshot(
        captured.result, captured.imageData, L10n::tr(L10nKey::actionDetailScreenshotRegionRemembered));
}

ActionResult BuiltInActionRunner::finishCapturedScreenshot(const ScreenCaptureResult& result,
    const std::optional<QByteArray>& imageData, const QString& copiedDetail) const
{
    // A picked colour wins over whatever action the overlay showed.
    if (result.pickedColorHex) {
        const QString& color = *result.pickedColorHex;
        m_registry.clipboard->writeString(color);
        return resultOf(L10nKey::actionTitleCopied, L10n::tr(L10nKey::actionDetailPickedColorFormat, color),
            ActionReceiptFormatter::colorReceipt(color));
    }
    if (result.action == CaptureOverlayAction::copy) {
        if (!imageData || !m_registry.clipboard->writeImageData(*imageData))
            throw noImageCaptured();
        record(result, imageData);
        return resultOf(L10nKey::actionTitleCaptured, copiedDetail);
    }
    // Recorded before the next step runs, so a failure there still leaves the capture available
    // to the last-screenshot actions and to QR scanning.
    record(result, imageData);
    switch (result.action) {
    case CaptureOverlayAction::cancel:
        throw ActionRegistryError(Case::screenCaptureCancelled);
    case CaptureOverlayAction::translate:
        if (!m_registry.translator->isAvailable())
            throw ActionRegistryError(Case::textTranslationUnavailable);
        if (!imageData)
            throw noImageCaptured();
        m_registry.screenCapturePostProcessor->translateScreenshot(*imageData, result.region);
        return resultOf(L10nKey::actionTitleTranslated,
            result.region ? L10nKey::actionDetailTranslatedInPlace
                          : L10nKey::actionDetailScreenshotTranslated);
    default:
        break;
    }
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
        if (isBlank(text))
            throw ActionRegistryError::withReason(
                Case::textRecognitionFailed, L10nKey::actionErrorNoTextInScreenshot);
        m_registry.clipboard->writeString(text);
        return resultOf(L10nKey::actionTitleCopied, L10nKey::actionDetailRecognizedTextFromScreenshot,
            ActionReceiptFormatter::recognizedTextReceipt(text));
    }
    default:
        break;
    }
    throw noImageCaptured(); // copy, cancel and translate were handled above
}

ActionResult BuiltInActionRunner::recognizeClipboardImage() const
{
    const std::optional<QByteArray> image = m_registry.clipboard->readImageData();
    if (!image)
        throw ActionRegistryError(Case::clipboardImageEmpty);
    const QString text = m_registry.recognizer->recognizeText(*image);
    if (isBlank(text))
        throw ActionRegistryError::withReason(Case::textRecognitionFailed, L10nKey::actionErrorNoTextInImage);
    m_registry.clipboard->writeString(text);
    return resultOf(L10nKey::actionTitleCopied, L10nKey::actionDetailRecognizedTextFromImage,
        ActionReceiptFormatter::recognizedTextReceipt(text));
}

ActionResult BuiltInActionRunner::translateClipboardText() const
{
    const std::optional<QString> text = m_registry.clipboard->readString();
    if (!text || isBlank(*text))
        throw ActionRegistryError(Case::clipboardEmpty);
    const TranslationTargetResolver::LanguagePair pair = TranslationTargetResolver::resolve(*text);
    const int snapshot = m_registry.clipboard->changeCount();
    const QString translation
        = m_registry.translator->translate(*text, pair.sourceIdentifier, pair.targetIdentifier);
    if (isBlank(translation))
        throw ActionRegistryError::withReason(
            Case::textTranslationFailed, L10nKey::actionErrorTranslationEmptyResult);
    const L10nKey detail = pair.targetIdentifier == TranslationTargetResolver::english
        ? L10nKey::actionDetailTranslatedToEnglish
        : L10nKey::actionDetailTranslatedToChinese;
    return finishTranslation(translation, snapshot, detail);
}

ActionResult BuiltInActionRunner::finishTranslation(
    const QString& translation, int clipboardSnapshot, L10nKey detailKey) const
{
    const ActionReceipt receipt = ActionReceiptFormatter::recognizedTextReceipt(translation);
    // Newer clipboard content is never overwritten by a translation of older content.
    if (clipboardSnapshot == -1 || clipboardSnapshot == m_registry.clipboard->changeCount()) {
        m_registry.clipboard->writeString(translation);
        return resultOf(L10nKey::actionTitleCopied, detailKey, receipt);
    }
    return resultOf(
        L10nKey::actionTitleTranslated, L10nKey::actionDetailClipboardChangedNotOverwritten, receipt);
}

ActionResult BuiltInActionRunner::captureScreenRegionAndTranslate() const
{
    if (!m_registry.translator->isAvailable())
        throw ActionRegistryError(Case::textTranslationUnavailable);
    const CapturedScreenshot captured = confirmed(
        m_registry.screenCapturer->capture(ScreenCaptureTarget::region, CaptureOverlayAction::recognizeText));
    const ScreenCaptureResult& result = captured.result;
    if (result.pickedColorHex || result.action != CaptureOverlayAction::recognizeText)
        return finishCapturedScreenshot(
            result, captured.imageData, L10n::tr(L10nKey::actionDetailScreenshotCopied));
    if (!captured.imageData)
        throw noImageCaptured();
    record(result, captured.imageData);
    m_registry.screenCapturePostProcessor->translateScreenshot(*captured.imageData, result.region);
    return resultOf(L10nKey::actionTitleTranslated,
        result.region ? L10nKey::actionDetailTranslatedInPlace : L10nKey::actionDetailScreenshotTranslated);
}

ActionResult BuiltInActionRunner::recaptureLastScreenRegion() const
{
    const auto& store = m_registry.recentScreenCaptureStore;
    const std::optional<ScreenCaptureRegion> region = store ? store->lastRegion() : std::nullopt;
    if (!region)
        throw ActionRegistryError(Case::screenCaptureRegionUnavailable);
    const CapturedScreenshot captured = m_registry.screenCapturer->captureRegion(*region);
    if (!captured.imageData || !m_registry.clipboard->writeImageData(*captured.imageData))
        throw noImageCaptured();
    record(captured.result, captured.imageData);
    return resultOf(L10nKey::actionTitleCaptured, L10nKey::actionDetailPreviousScreenshotRegionCopied);
}

ActionResult BuiltInActionRunner::scanQRCodeFromScreenshot() const
{
    // The latest capture wins over a newer clipboard image, whatever its age.
    std::optional<QByteArray> image;
    if (const auto& store = m_registry.recentScreenCaptureStore) {
        if (const std::optional<RecentScreenCapture> latest = store->snapshot())
            image = latest->imageData;
    }
    if (!image)
        image = m_registry.clipboard->readImageData();
    if (!image)
        throw ActionRegistryError(Case::barcodeImageEmpty);
    QStringList payloads;
    for (const QString& payload : m_registry.barcodeRecognizer->recognizeBarcodes(*image)) {
        const QString trimmed = payload.trimmed();
        if (!trimmed.isEmpty())
            payloads.append(trimmed);
    }
    if (payloads.isEmpty())
        throw ActionRegistryError::withReason(
            Case::barcodeRecognitionFailed, L10nKey::actionErrorNoQRCodeInImage);
    // Copied only: nothing is opened, not even a URL.
    const QString joined = payloads.join(u'\n');
    m_registry.clipboard->writeString(joined);
    const QString detail = payloads.size() == 1
        ? L10n::tr(L10nKey::actionDetailScannedQRText)
        : L10n::tr(L10nKey::actionDetailScannedQRValuesFormat, payloads.size());
    return resultOf(
        L10nKey::actionTitleCopied, detail, ActionReceiptFormatter::recognizedTextReceipt(joined));
}

ActionResult BuiltInActionRunner::copyFilesAsMarkdownLinks() const
{
    const QList<QUrl> urls = m_registry.clipboard->readFileURLs();
    if (urls.isEmpty())
        throw ActionRegistryError(Case::clipboardNoFiles);
    m_registry.clipboard->writeString(MarkdownLinkFormatter::markdown(urls));
    const QString detail = urls.size() == 1
        ? L10n::tr(L10nKey::actionDetailCopiedOneFileMarkdown)
        : L10n::tr(L10nKey::actionDetailCopiedFilesMarkdownFormat, urls.size());
    return resultOf(L10nKey::actionTitleCopied, detail);
}

ActionResult BuiltInActionRunner::transformClipboardText(const QString& id) const
{
    // The clipboard is read before the id is looked up, so an unknown id on an empty clipboard
    // reports the empty clipboard.
    const std::optional<QString> text = m_registry.clipboard->readString();
    if (!text || isBlank(*text))
        throw ActionRegistryError(Case::clipboardEmpty);
    const std::optional<ClipboardTextTransform> transform = ActionRegistry::textTransform(id);
    if (!transform)
        throw ActionRegistryError::unsupportedBuiltInAction(id);
    const QString output = transform->run(*text);
    m_registry.clipboard->writeString(output);
    return resultOf(L10nKey::actionTitleCopied, transform->detailKey);
}

void BuiltInActionRunner::record(
    const ScreenCaptureResult& result, const std::optional<QByteArray>& imageData) const
{
    if (m_registry.recentScreenCaptureStore)
        m_registry.recentScreenCaptureStore->record(result, imageData);
}

} // namespace quorvel
