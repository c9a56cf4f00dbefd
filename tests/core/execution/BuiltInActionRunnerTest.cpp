/*
 * Runs built-in actions by id through an ActionRegistry and compares the whole outcome, then looks
 * at the fakes to see what was captured, kept, passed on or written. A capture goes from the
 * capturer to the store, and the overlay action it carries decides whether the clipboard,
 * recognizer or post-processor comes next. Clipboard actions read their input first and write only
 * once they have a result. Fakes in the fixture's world keep their state between runs, so later
 * steps of a test build on earlier ones.
 */
#include "FakeServices.h"
#include "LanguageScope.h"
#include "RegistryOutcome.h"
#include "core/actions/BuiltInActions.h"
#include "core/execution/ActionRegistry.h"
#include "core/execution/ActionRegistryError.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::fakes;
using Case = ActionRegistryError::Case;

namespace {

using Outcome = RegistryOutcome;

Outcome run(const ActionRegistry& registry, const QString& id)
{
    return runRegistry(registry, builtIn(id));
}

// Leaving out the receipt is a check too: the whole result is compared, so the run must then
// return none.
Outcome succeeded(const char* title, const char* detail, std::optional<QString> receipt = std::nullopt)
{
    std::optional<ActionReceipt> message;
    if (receipt)
        message = ActionReceipt { *receipt };
    return { ActionResult { QString::fromUtf8(title), QString::fromUtf8(detail), message }, std::nullopt };
}

Outcome failed(ActionRegistryError error)
{
    return { std::nullopt, std::move(error) };
}

// The corner 10, 20 reappears in the capturer's log as "region 10,20" when this region is captured
// again.
const ScreenCaptureRegion someRegion { 10, 20, 300, 200, 1, std::nullopt };

// Builds what the fake capturer hands back. Passing nullopt gives a capture without a picture or
// without a known region, and a colour means that one was picked in the overlay.
CapturedScreenshot shot(CaptureOverlayAction action, std::optional<QByteArray> image = QByteArray("png"),
    std::optional<ScreenCaptureRegion> region = someRegion, std::optional<QString> color = std::nullopt)
{
    return CapturedScreenshot { ScreenCaptureResult { region, action, color }, image };
}

// Tests that loop over rows make their own FakeWorld for each row instead of using this one, so
// that call logs, counts and clipboard content start empty.
class BuiltInActionRunnerTest : public ::testing::Test {
protected:
    LanguageScope english;
    FakeWorld world;
};

TEST_F(BuiltInActionRunnerTest, PlainCapturesAskTheirTargetAndCopyTheImage)
{
    // The call column is the entry expected in the capturer's log. captureScreenRegionAndRecognize
    // asks with a different last number than the plain capture, yet reports the same detail,
    // because the capture comes back with copy and that choice decides.
    const struct {
        const char* id;
        const char* call;
        const char* detail;
    } rows[] = {
        { "captureScreenRegion", "capture 0 default 0", "Screenshot copied to clipboard" },
        { "captureScreenRegionAndRecognize", "capture 0 default 3", "Screenshot copied to clipboard" },
        { "captureScreenWindow", "capture 1 default 0", "Window screenshot copied to clipboard" },
        { "captureFullScreen", "capture 2 default 0", "Full screen screenshot copied to clipboard" },
        { "captureDelayedScreen", "capture 3 default 0", "Delayed screenshot copied to clipboard" },
        { "captureSystemInteractive", "capture 4 default 0", "System screenshot copied to clipboard" },
        { "captureScreenEllipse", "shaped 1 -1 0:0", "Ellipse screenshot copied to clipboard" },
        { "captureScreenSquare", "shaped 0 1 1:1", "Square screenshot copied to clipboard" },
        { "captureScreenAspect16x9", "shaped 0 0 16:9", "16:9 screenshot copied to clipboard" },
        { "captureScreenAspect4x3", "shaped 0 0 4:3", "4:3 screenshot copied to clipboard" },
        { "captureScreenRegionAndRemember", "capture 0 default 0", "Screenshot region remembered" },
    };
    for (const auto& row : rows) {
        FakeWorld fresh;
        fresh.capturer->next = shot(CaptureOverlayAction::copy);
        EXPECT_EQ(run(fresh.registry(), row.id), succeeded("Captured", row.detail)) << row.id;
        EXPECT_EQ(fresh.capturer->calls, QStringList { row.call }) << row.id;
        EXPECT_EQ(fresh.clipboard->image, QByteArray("png")) << row.id;
        // The region is kept for window, full screen and shaped captures as well, not only by the
        // action that speaks of remembering it.
        EXPECT_EQ(fresh.store->lastRegion(), someRegion) << row.id;

        // A capturer that returns nothing stands for a cancelled capture, which is reported as an
        // error.
        fresh.capturer->next.reset();
        EXPECT_EQ(run(fresh.registry(), row.id), failed(ActionRegistryError(Case::screenCaptureCancelled)))
            << row.id;
    }
}

TEST_F(BuiltInActionRunnerTest, TheOverlayChoiceDecidesWhatFollowsACapture)
{
    // Shared by the rows in which the picture is missing or the clipboard refuses it; both end in
    // the same error.
    const auto noImage = failed(ActionRegistryError(Case::screenCaptureFailed, "No image was captured."));
    const struct {
        const char* name;
        // A picked colour outranks the overlay action: the last row asks for annotation and has no
        // picture, and still succeeds by copying the colour.
        CapturedScreenshot captured;
        // Text made up only of whitespace counts as nothing found, and the clipboard is then left
        // without text.
        QString recognized;
        bool imageWritesSucceed;
        // The unavailable row has no picture either, but its error names the translation, so the
        // translator is checked before the picture.
        bool translatorAvailable;
        Outcome expected;
        // Translation in place needs to know where the capture was made. With a region the log
        // says "translate region"; without one it says "translate", and the result reads
        // differently.
        QStringList postCalls;
        // How often the capture was kept. It is kept before the chosen action is carried out, so
        // saving without a picture and cancelling in the overlay still count 1. Copying without a
        // picture and picking a colour count 0.
        int records;
        // Recognized text is copied exactly as read, with its line break and outer spaces. Only
        // the receipt is folded, to "line one line two".
        std::optional<QString> clipboardText;
    } rows[] = {
        { "copy", shot(CaptureOverlayAction::copy), {}, true, true,
            succeeded("Captured", "Screenshot copied to clipboard"), {}, 1, {} },
        // The clipboard refuses the picture only once it is written, after the capture was kept.
        { "copy fails", shot(CaptureOverlayAction::copy), {}, false, true, noImage, {}, 1, {} },
        { "copy without image", shot(CaptureOverlayAction::copy, std::nullopt), {}, true, true, noImage, {},
            0, {} },
        { "annotate", shot(CaptureOverlayAction::annotate), {}, true, true,
            succeeded("Captured", "Opened screenshot in annotation"), { "annotate" }, 1, {} },
        { "pin", shot(CaptureOverlayAction::pin), {}, true, true, succeeded("Captured", "Pinned screenshot"),
            { "pin" }, 1, {} },
        { "save", shot(CaptureOverlayAction::saveFile), {}, true, true,
            succeeded("Captured", "Choose where to save screenshot"), { "save" }, 1, {} },
        { "save without image", shot(CaptureOverlayAction::saveFile, std::nullopt), {}, true, true, noImage,
            {}, 1, {} },
        { "translate in place", shot(CaptureOverlayAction::translate), {}, true, true,
            succeeded("Translated", "Translation shown in place — copy is on the clipboard"),
            { "translate region" }, 1, {} },
        { "translate without region", shot(CaptureOverlayAction::translate, QByteArray("png"), std::nullopt),
            {}, true, true, succeeded("Translated", "Recognized and translated"), { "translate" }, 1, {} },
        { "translate unavailable", shot(CaptureOverlayAction::translate, std::nullopt), {}, true, false,
            failed(ActionRegistryError(Case::textTranslationUnavailable)), {}, 1, {} },
        { "recognize", shot(CaptureOverlayAction::recognizeText), QStringLiteral(" line one\nline two "),
            true, true,
            succeeded("Copied", "Recognized text from screenshot", QStringLiteral("line one line two")), {},
            1, QStringLiteral(" line one\nline two ") },
        { "recognize finds nothing", shot(CaptureOverlayAction::recognizeText), QStringLiteral(" \n"), true,
            true,
            failed(ActionRegistryError(Case::textRecognitionFailed, "No text found in the screenshot.")), {},
            1, {} },
        { "cancel in the overlay", shot(CaptureOverlayAction::cancel), {}, true, true,
            failed(ActionRegistryError(Case::screenCaptureCancelled)), {}, 1, {} },
        { "picked colour wins",
            shot(CaptureOverlayAction::annotate, std::nullopt, std::nullopt, QStringLiteral("#A1B2C3")), {},
            true, true, succeeded("Copied", "Picked color #A1B2C3", QStringLiteral("#A1B2C3")), {}, 0,
            QStringLiteral("#A1B2C3") },
    };
    for (const auto& row : rows) {
        FakeWorld fresh;
        fresh.capturer->next = row.captured;
        fresh.recognizer->text = row.recognized;
        fresh.clipboard->imageWritesSucceed = row.imageWritesSucceed;
        fresh.translator->available = row.translatorAvailable;
        EXPECT_EQ(run(fresh.registry(), "captureScreenRegion"), row.expected) << row.name;
        EXPECT_EQ(fresh.post->calls, row.postCalls) << row.name;
        EXPECT_EQ(fresh.store->records, row.records) << row.name;
        EXPECT_EQ(fresh.clipboard->text, row.clipboardText) << row.name;
    }
}

TEST_F(BuiltInActionRunnerTest, TheLatestCaptureKeepsItsPictureBeforeTheExportEffectsBesideIt)
{
    // The plain and the translating action are both run, since either one has to pass the picture
    // without effects on to the store.
    for (const char* id : { "captureScreenRegion", "captureScreenRegionAndTranslate" }) {
        FakeWorld fresh;
        fresh.capturer->next = shot(CaptureOverlayAction::copy, QByteArray("framed"));
        // Editing has to begin with this picture. If it began with the framed one, the effects
        // would already be part of the image.
        fresh.capturer->next->plainImageData = QByteArray("plain");
        run(fresh.registry(), id);
        ASSERT_TRUE(fresh.store->latest) << id;
        EXPECT_EQ(fresh.store->latest->imageData, QByteArray("framed")) << id;
        EXPECT_EQ(fresh.store->latest->imageDataForEditing(), QByteArray("plain")) << id;
    }
}

TEST_F(BuiltInActionRunnerTest, RegionTranslationChecksTheTranslatorFirst)
{
    world.translator->available = false;
    // A capture is ready to be returned, so the empty call log below shows that the capturer was
    // not even asked. The translator is checked first, and nobody selects a region in vain.
    world.capturer->next = shot(CaptureOverlayAction::recognizeText);
    EXPECT_EQ(run(world.registry(), "captureScreenRegionAndTranslate"),
        failed(ActionRegistryError(Case::textTranslationUnavailable)));
    EXPECT_TRUE(world.capturer->calls.isEmpty());

    world.translator->available = true;
    // For this action recognizeText from the overlay leads on to translation: the post-processor
    // is called, and no recognized text is reported.
    EXPECT_EQ(run(world.registry(), "captureScreenRegionAndTranslate"),
        succeeded("Translated", "Translation shown in place — copy is on the clipboard"));
    // One entry only, as the refused run above added none.
    EXPECT_EQ(world.capturer->calls, QStringList { "capture 0 default 3" });
    EXPECT_EQ(world.post->calls, QStringList { "translate region" });
    EXPECT_EQ(world.store->records, 1);

    // Another choice in the overlay still wins: copy gives an ordinary copied screenshot although
    // the action was started for translation.
    world.capturer->next = shot(CaptureOverlayAction::copy);
    EXPECT_EQ(run(world.registry(), "captureScreenRegionAndTranslate"),
        succeeded("Captured", "Screenshot copied to clipboard"));
    // Here the translator is available and only the picture is missing, so the error is about the
    // image.
    world.capturer->next = shot(CaptureOverlayAction::recognizeText, std::nullopt);
    EXPECT_EQ(run(world.registry(), "captureScreenRegionAndTranslate"),
        failed(ActionRegistryError(Case::screenCaptureFailed, "No image was captured.")));
}

TEST_F(BuiltInActionRunnerTest, RecaptureNeedsARememberedRegion)
{
    // The store of a new world is empty, and the run has to stop before it reaches the capturer.
    EXPECT_EQ(run(world.registry(), "recaptureLastScreenRegion"),
        failed(ActionRegistryError(Case::screenCaptureRegionUnavailable)));
    EXPECT_TRUE(world.capturer->calls.isEmpty());

    world.store->regions = { someRegion };
    world.capturer->next = shot(CaptureOverlayAction::pin); // the action and colour are ignored
    EXPECT_EQ(run(world.registry(), "recaptureLastScreenRegion"),
        succeeded("Captured", "Previous screenshot region copied to clipboard"));
    // The remembered region is captured directly, with no new selection. The picture is then
    // copied, whatever the overlay action says.
    EXPECT_EQ(world.capturer->calls, QStringList { "region 10,20" });
    EXPECT_EQ(world.clipboard->image, QByteArray("png"));

    // A clipboard that refuses the picture gives the same error as a capture without one.
    world.clipboard->imageWritesSucceed = false;
    EXPECT_EQ(run(world.registry(), "recaptureLastScreenRegion"),
        failed(ActionRegistryError(Case::screenCaptureFailed, "No image was captured.")));
}

TEST_F(BuiltInActionRunnerTest, ClipboardImageRecognition)
{
    EXPECT_EQ(
        run(world.registry(), "ocrClipboardImage"), failed(ActionRegistryError(Case::clipboardImageEmpty)));
    world.clipboard->image = QByteArray("img");
    // A lone line break is not text, so this run has to fail and leave the clipboard as it is.
    world.recognizer->text = QStringLiteral("\n");
    EXPECT_EQ(run(world.registry(), "ocrClipboardImage"),
        failed(ActionRegistryError(Case::textRecognitionFailed, "No text found in the image.")));
    // Neither failed run wrote anything. Setting the picture through the fake's field does not
    // count as a write.
    EXPECT_EQ(world.clipboard->writes, 0);
    world.recognizer->text = QStringLiteral("Hello\r\nworld");
    EXPECT_EQ(run(world.registry(), "ocrClipboardImage"),
        succeeded("Copied", "Recognized text from image", QStringLiteral("Hello world")));
    // The clipboard keeps the original line break, \r\n, while the receipt above shows a single
    // space in its place.
    EXPECT_EQ(world.clipboard->text, QStringLiteral("Hello\r\nworld"));
    // The successful run put text on the clipboard, so a picture is supplied again for the next
    // case.
    world.clipboard->image = QByteArray("img");
    // An error thrown by the recognizer itself comes through unchanged and is not turned into
    // textRecognitionFailed.
    world.recognizer->error = ActionRegistryError(Case::textRecognitionUnavailable);
    EXPECT_EQ(run(world.registry(), "ocrClipboardImage"),
        failed(ActionRegistryError(Case::textRecognitionUnavailable)));
}

TEST_F(BuiltInActionRunnerTest, ClipboardTranslationNeverOverwritesNewerContent)
{
    EXPECT_EQ(
        run(world.registry(), "translateClipboardText"), failed(ActionRegistryError(Case::clipboardEmpty)));

    world.clipboard->text = QStringLiteral("这是中文");
    world.translator->translation = QStringLiteral("This is Chinese");
    // The direction depends on the text. This Chinese sentence is sent from zh-Hans to en, while
    // the English one further down is translated to Chinese.
    EXPECT_EQ(run(world.registry(), "translateClipboardText"),
        succeeded("Copied", "Translated to English", QStringLiteral("This is Chinese")));
    EXPECT_EQ(world.translator->lastSource, QStringLiteral("zh-Hans"));
    EXPECT_EQ(world.translator->lastTarget, QStringLiteral("en"));
    EXPECT_EQ(world.clipboard->text, QStringLiteral("This is Chinese"));

    world.clipboard->text = QStringLiteral("The cat is here");
    world.translator->translation = QStringLiteral("猫在这里");
    // Raising the change count while the translator works imitates a copy made in the meantime.
    // The action has to compare the count from before the translation with the one after it, or it
    // would overwrite the newer content.
    world.translator->whileTranslating = [this] { ++world.clipboard->count; }; // the user copied something
    EXPECT_EQ(run(world.registry(), "translateClipboardText"),
        succeeded("Translated", "Clipboard has newer content — translation not written back",
            QStringLiteral("猫在这里")));
    // The old text is still there; the translation can be seen only in the receipt.
    EXPECT_EQ(world.clipboard->text, QStringLiteral("The cat is here"));

    // The hook above is still set and raises the count again. Without a usable change count there
    // is nothing to compare, so this time the translation is written.
    world.clipboard->hasChangeCount = false; // no count: always written
    EXPECT_EQ(run(world.registry(), "translateClipboardText"),
        succeeded("Copied", "Translated to Chinese", QStringLiteral("猫在这里")));

    // A blank translation is an error and not an empty result to copy.
    world.translator->translation = QStringLiteral("  ");
    EXPECT_EQ(run(world.registry(), "translateClipboardText"),
        failed(ActionRegistryError(Case::textTranslationFailed, "Translation returned no text.")));

    // The clipboard still holds text from the runs above, so the error can only come from the
    // missing translator and not from an empty clipboard.
    ActionRegistry unavailable(world.opener, world.clipboard);
    EXPECT_EQ(run(unavailable, "translateClipboardText"),
        failed(ActionRegistryError(Case::textTranslationUnavailable)));
}

TEST_F(BuiltInActionRunnerTest, QRScanningPrefersTheLatestCaptureAndOnlyCopies)
{
    // With neither a kept capture nor a picture on the clipboard there is nothing to scan.
    EXPECT_EQ(run(world.registry(), "scanQRCodeFromScreenshot"),
        failed(ActionRegistryError(Case::barcodeImageEmpty)));

    world.clipboard->image = QByteArray("clipboard");
    // The blank payload is dropped before counting. One remains, so the message speaks of a single
    // text, and the receipt shows it without its outer spaces.
    world.barcodes->payloads = { QStringLiteral(" https://example.com "), QStringLiteral("\n") };
    EXPECT_EQ(run(world.registry(), "scanQRCodeFromScreenshot"),
        succeeded("Copied", "Scanned QR text to clipboard. Paste manually to open URLs.",
            QStringLiteral("https://example.com")));
    // With no capture in the store, the picture on the clipboard is scanned.
    EXPECT_EQ(world.barcodes->images.last(), QByteArray("clipboard"));
    // A scanned address is copied but never opened; that is left to the user.
    EXPECT_TRUE(world.opener->opened.isEmpty());

    // From here on there is a kept capture, and it is preferred even though the clipboard picture
    // was set after it.
    world.store->latest = RecentScreenCapture { std::nullopt, QByteArray("capture"), {} };
    world.clipboard->image = QByteArray("newer clipboard");
    // Equal payloads are not merged: two codes give a count of 2 and two lines on the clipboard.
    // The receipt folds the line break between them into a space.
    world.barcodes->payloads = { QStringLiteral("same"), QStringLiteral("same") };
    EXPECT_EQ(run(world.registry(), "scanQRCodeFromScreenshot"),
        succeeded("Copied", "Scanned 2 QR values to clipboard. Paste manually to open URLs.",
            QStringLiteral("same same")));
    EXPECT_EQ(world.barcodes->images.last(), QByteArray("capture"));
    EXPECT_EQ(world.clipboard->text, QStringLiteral("same\nsame"));

    // If only blank payloads are left, the run ends as if no code had been found.
    world.barcodes->payloads = { QStringLiteral(" ") };
    EXPECT_EQ(run(world.registry(), "scanQRCodeFromScreenshot"),
        failed(ActionRegistryError(Case::barcodeRecognitionFailed, "No QR code found in the image.")));
}

TEST_F(BuiltInActionRunnerTest, MarkdownLinksForCopiedFiles)
{
    EXPECT_EQ(run(world.registry(), "copyFilesAsMarkdownLinks"),
        failed(ActionRegistryError(Case::clipboardNoFiles)));
    world.clipboard->files = { QUrl("file:///home/u/a.txt") };
    EXPECT_EQ(run(world.registry(), "copyFilesAsMarkdownLinks"),
        succeeded("Copied", "Copied 1 file as a Markdown link"));
    // The link text is the file name alone, while the target is the whole file URL.
    EXPECT_EQ(world.clipboard->text, QStringLiteral("[a.txt](file:///home/u/a.txt)"));
    // With two files both the noun and the link text in the message become plural.
    world.clipboard->files = { QUrl("file:///a"), QUrl("file:///b") };
    EXPECT_EQ(run(world.registry(), "copyFilesAsMarkdownLinks"),
        succeeded("Copied", "Copied 2 files as Markdown links"));
}

TEST_F(BuiltInActionRunnerTest, TransformsReadTheClipboardFirstAndWriteOnlyOnSuccess)
{
    // The clipboard is empty here, and that is reported before the unknown id is noticed: the text
    // is read first.
    EXPECT_EQ(run(world.registry(), "noSuchAction"), failed(ActionRegistryError(Case::clipboardEmpty)));
    world.clipboard->text = QStringLiteral(" \n ");
    EXPECT_EQ(
        run(world.registry(), "uppercaseClipboardText"), failed(ActionRegistryError(Case::clipboardEmpty)));

    world.clipboard->text = QStringLiteral("some text");
    // The same id as at the start, but now there is text, so the run gets as far as looking up the
    // action and names it in the error.
    EXPECT_EQ(run(world.registry(), "noSuchAction"),
        failed(ActionRegistryError::unsupportedBuiltInAction("noSuchAction")));
    EXPECT_EQ(run(world.registry(), "openCalendar"),
        failed(ActionRegistryError::unsupportedBuiltInAction("openCalendar")));
    // "some text" is not JSON. The transform fails, and its reason becomes the payload of the
    // error.
    EXPECT_EQ(run(world.registry(), "prettyPrintJSONClipboard"),
        failed(ActionRegistryError(Case::transformFailed, "Clipboard does not contain valid JSON.")));
    // Five runs have failed by now and none of them wrote to the clipboard.
    EXPECT_EQ(world.clipboard->writes, 0);

    // Whitespace is only ignored when checking for an empty clipboard. The transform gets the text
    // as it is, with its outer and double spaces.
    world.clipboard->text = QStringLiteral("  Keep  the spaces ");
    EXPECT_EQ(
        run(world.registry(), "uppercaseClipboardText"), succeeded("Copied", "Uppercased clipboard text"));
    EXPECT_EQ(world.clipboard->text, QStringLiteral("  KEEP  THE SPACES "));
    world.clipboard->text = QStringLiteral("already clean");
    EXPECT_EQ(run(world.registry(), "cleanClipboardText"), succeeded("Copied", "Cleaned clipboard text"));
    EXPECT_EQ(world.clipboard->writes, 2); // an unchanged text is written back too
}

TEST_F(BuiltInActionRunnerTest, EveryRegistryBuiltInRunsWithoutAnyPlatform)
{
    // With only the unavailable services every built-in the registry runs ends in its own error.
    const auto clipboard = std::make_shared<FakeClipboard>();
    // Text is needed to get the transforms past the check for an empty clipboard, so that the
    // action itself is reached.
    clipboard->text = QStringLiteral("x");
    const ActionRegistry bare(std::make_shared<FakeOpener>(), clipboard);
    for (const BuiltInActionDescriptor& descriptor : BuiltInActions::all()) {
        if (descriptor.kind != BuiltInActionKind::registryExecuted)
            continue;
        const Outcome outcome = run(bare, descriptor.id);
        // No error is fine as well: uppercasing "x", for example, needs nothing but the clipboard.
        if (outcome.error) {
            // This error would mean that an action is listed as run by the registry while the
            // registry has no code to run it. A newly added descriptor without its handler fails
            // here.
            EXPECT_NE(outcome.error->errorCase(), Case::unsupportedBuiltInAction)
                << descriptor.id.toStdString();
            // A missing target is what a blank id leads to, so this also catches a descriptor
            // whose id is empty.
            EXPECT_NE(outcome.error->errorCase(), Case::missingTarget) << descriptor.id.toStdString();
        }
    }
}

} // namespace
