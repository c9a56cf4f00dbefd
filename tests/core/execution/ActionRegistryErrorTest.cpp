/*
 * Checks the error values that failed actions carry: how a case and its payload become a sentence,
 * when two errors are equal, and how a caught exception becomes an ActionFailure. LanguageScope
 * objects set the language that errorDescription() reads, so the scope alive at the call decides
 * the expected text. The later tests call the Unavailable services directly. Their plain calls
 * throw a registry error at once, while a screen selection reports its failure by signal after
 * start().
 */
#include "core/execution/ActionRegistryError.h"
#include "LanguageScope.h"
#include "ThrownRegistryError.h"
#include "core/execution/ActionFailure.h"
#include "core/execution/ScreenCapturing.h"
#include "core/execution/UnavailableBarcodeRecognizer.h"
#include "core/execution/UnavailableScreenCapturePostProcessor.h"
#include "core/execution/UnavailableScreenCapturer.h"
#include "core/execution/UnavailableShellScriptRunner.h"
#include "core/execution/UnavailableTextRecognizer.h"
#include "core/execution/UnavailableTextTranslator.h"
#include "core/foundation/FileError.h"
#include "core/l10n/L10n.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using Case = ActionRegistryError::Case;
using fakes::LanguageScope;

using fakes::thrownBy;

namespace {

} // namespace

TEST(ActionRegistryErrorTest, DescriptionFillsThePayloadIntoTheCurrentLanguage)
{
    const ActionRegistryError error = ActionRegistryError::openFailed(QStringLiteral("/opt/x.desktop"));
    {
        LanguageScope english(ResolvedAppLanguage::english);
        EXPECT_EQ(error.errorDescription(), QStringLiteral("Could not open: /opt/x.desktop"));
    }
    // The same error object is described a second time. The sentence is looked up at the call and
    // not when the error is made, so it follows a change of language.
    LanguageScope chinese(ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(error.errorDescription(), QStringLiteral("无法打开：/opt/x.desktop"));
    EXPECT_EQ(
        ActionRegistryError(Case::screenCaptureCancelled).errorDescription(), QStringLiteral("已取消截图。"));
}

TEST(ActionRegistryErrorTest, AReasonKeepsTheLanguageItWasCreatedIn)
{
    // Declared outside the block so that the error outlives the Chinese scope it is created in.
    std::optional<ActionRegistryError> error;
    {
        LanguageScope chinese(ResolvedAppLanguage::simplifiedChinese);
        // The reason key is turned into text here and stored as the payload. Only the sentence
        // around it is chosen later, which is why the expected text mixes English and Chinese.
        error = ActionRegistryError::withReason(Case::transformFailed, L10nKey::actionErrorInvalidJSON);
    }
    LanguageScope english(ResolvedAppLanguage::english);
    EXPECT_EQ(
        error->errorDescription(), QStringLiteral("Could not transform text: 剪贴板中没有有效的 JSON。"));
}

TEST(ActionRegistryErrorTest, PayloadInsertedVerbatim)
{
    LanguageScope english(ResolvedAppLanguage::english);
    // The payload looks like format marks itself. It has to come out as typed, so filling it in
    // must not scan the inserted text again.
    EXPECT_EQ(ActionRegistryError::invalidURL(QStringLiteral("%@ 100%d")).errorDescription(),
        QStringLiteral("Invalid target: %@ 100%d"));
}

TEST(ActionRegistryErrorTest, EqualityComparesCaseAndPayload)
{
    EXPECT_EQ(ActionRegistryError::invalidURL("a"), ActionRegistryError::invalidURL("a"));
    EXPECT_NE(ActionRegistryError::invalidURL("a"), ActionRegistryError::invalidURL("b"));
    EXPECT_NE(ActionRegistryError::invalidURL("a"), ActionRegistryError::openFailed("a"));
    // missingTarget shows no payload, so extra text given to it makes no difference to equality.
    EXPECT_EQ(ActionRegistryError(Case::missingTarget), ActionRegistryError(Case::missingTarget, "ignored"));
    EXPECT_NE(ActionRegistryError(Case::missingTarget), ActionRegistryError(Case::clipboardEmpty));
}

TEST(ActionRegistryErrorTest, EveryCaseHasTextsInBothLanguages)
{
    // The loop needs case values that run from 0 without gaps and clipboardNotUpdated as the last
    // one. A case added after it would not be visited until this bound is moved.
    for (int index = 0; index <= int(Case::clipboardNotUpdated); ++index) {
        const ActionRegistryError error(Case(index), QStringLiteral("P"));
        const QString english = error.description(ResolvedAppLanguage::english);
        const QString chinese = error.description(ResolvedAppLanguage::simplifiedChinese);
        EXPECT_FALSE(english.isEmpty());
        EXPECT_NE(english, chinese) << english.toStdString();
        // The payload P must appear exactly when hasPayload() says so. This also means that the
        // English text of a case without a payload may not contain a capital P, or the check
        // fails.
        EXPECT_EQ(english.contains(u'P'), ActionRegistryError::hasPayload(Case(index)))
            << english.toStdString();
        // A placeholder that was never filled in would still be visible here.
        EXPECT_FALSE(english.contains(QStringLiteral("%@")));
        EXPECT_FALSE(english.contains(QStringLiteral("macOS")));
    }
}

TEST(ActionRegistryErrorTest, OnlyACancelledScreenshotStaysOutOfTheTrayIndicator)
{
    EXPECT_EQ(ActionRegistryError(Case::screenCaptureCancelled).directTriggerFailurePresentation(),
        DirectTriggerFailurePresentation::statusOnly);
    EXPECT_EQ(ActionRegistryError(Case::screenCaptureUnavailable).directTriggerFailurePresentation(),
        DirectTriggerFailurePresentation::statusAndMenuIndicator);
}

TEST(ActionFailureTest, KeepsTheThrownErrorAndItsDescription)
{
    LanguageScope english(ResolvedAppLanguage::english);
    // The throw is caught at once because fromCurrentException() has to run inside a catch block,
    // where there is an exception being handled for it to pick up.
    ActionFailure registry = [] {
        try {
            throw ActionRegistryError(Case::clipboardEmpty);
        } catch (...) {
            return ActionFailure::fromCurrentException();
        }
    }();
    EXPECT_TRUE(registry.isRegistryError(Case::clipboardEmpty));
    EXPECT_EQ(registry.localizedDescription(), QStringLiteral("Clipboard does not contain text."));

    ActionFailure file = [] {
        try {
            throw FileError(QStringLiteral("Could not read x."));
        } catch (...) {
            return ActionFailure::fromCurrentException();
        }
    }();
    // An error of another type leaves registryError() empty, but its message is still carried
    // over.
    EXPECT_FALSE(file.registryError());
    EXPECT_EQ(file.localizedDescription(), QStringLiteral("Could not read x."));
}

TEST(UnavailableServicesTest, EachReportsItsOwnUnavailability)
{
    LanguageScope english(ResolvedAppLanguage::english);
    UnavailableShellScriptRunner shell;
    UnavailableTextRecognizer recognizer;
    UnavailableBarcodeRecognizer barcodes;
    UnavailableTextTranslator translator;
    UnavailableScreenCapturer capturer;
    UnavailableScreenCapturePostProcessor post;
    const QByteArray png("png");
    // The calls are wrapped in lambdas so that they run only inside thrownBy(), which hands back
    // the error for comparison with the expected one. They capture the services above by
    // reference.
    const struct {
        std::function<void()> call;
        ActionRegistryError expected;
    } rows[] = {
        { [&] { shell.run(QUrl("file:///s.sh"), true); }, ActionRegistryError(Case::shellScriptUnavailable) },
        { [&] { recognizer.recognizeText(png); }, ActionRegistryError(Case::textRecognitionUnavailable) },
        { [&] { barcodes.recognizeBarcodes(png); },
            ActionRegistryError(Case::barcodeRecognitionUnavailable) },
        { [&] { translator.translate({}, std::nullopt, "en"); },
            ActionRegistryError(Case::textTranslationUnavailable) },
        { [&] { capturer.render({}); }, ActionRegistryError(Case::screenCaptureUnavailable) },
        { [&] { post.annotateScreenshot(png); },
            ActionRegistryError(Case::screenCaptureFailed, "Screenshot annotation is not available.") },
        { [&] { post.pinScreenshot(png); },
            ActionRegistryError(Case::screenCaptureFailed, "Screenshot pinning is not available.") },
        { [&] { post.saveScreenshotPNG(png); },
            ActionRegistryError(Case::screenCaptureFailed, "Screenshot saving is not available.") },
        { [&] { post.translateScreenshot(png, std::nullopt); },
            ActionRegistryError(Case::textTranslationUnavailable) },
    };
    for (const auto& row : rows)
        EXPECT_EQ(thrownBy(row.call), row.expected) << row.expected.what();
    EXPECT_FALSE(translator.isAvailable());
}

TEST(UnavailableServicesTest, AnUnavailableCapturerFailsItsSelectionFromTheEventLoop)
{
    UnavailableScreenCapturer capturer;
    const std::unique_ptr<ScreenCaptureSelection> selection = capturer.select({});
    std::optional<ActionFailure> failure;
    // This connection keeps the failure itself for the last check, while the spy is there to wait
    // for the signal.
    QObject::connect(selection.get(), &ScreenCaptureSelection::failed,
        [&failure](const ActionFailure& failed) { failure = failed; });
    QSignalSpy failed(selection.get(), &ScreenCaptureSelection::failed);
    selection->start();
    // start() has to return before the failure is delivered, so a caller is not called back in the
    // middle of its own start() call.
    EXPECT_FALSE(failure);
    // wait() runs the event loop until the signal arrives, for 5 seconds at most. A timeout must
    // end the test, since the next line reads the optional.
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_TRUE(failure->isRegistryError(Case::screenCaptureUnavailable));
}

namespace {

// Overrides translate() alone, so isAvailable() gives the interface's own default.
class TranslatorWithoutAvailability final : public TextTranslating {
public:
    QString translate(const QString& text, const std::optional<QString>&, const QString&) override
    {
        return text;
    }
};

} // namespace

TEST(TextTranslatingTest, AnImplementationIsAvailableUnlessItSaysOtherwise)
{
    EXPECT_TRUE(TranslatorWithoutAvailability().isAvailable());
    EXPECT_FALSE(UnavailableTextTranslator().isAvailable());
}
