/*
 * Checks the short messages shown around an action: receipts for success and failure from
 * ActionFeedbackPolicy, and the text shown during slow work from ActionStateCapsule. A missing
 * message is an empty optional, and the tests treat it as a result in its own right. A
 * LanguageScope sets the language before each message is asked for.
 */
#include "core/execution/ActionFeedbackPolicy.h"
#include "FakeServices.h"
#include "LanguageScope.h"
#include "core/execution/ActionStateCapsule.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::fakes;
using Case = ActionRegistryError::Case;

TEST(ActionFeedbackPolicyTest, SuccessReceiptsJoinTitleAndDetailForRegistryBuiltIns)
{
    LanguageScope english;
    const ActionBinding transform = builtIn("cleanClipboardText");
    // A receipt inside the result wins and is shown as it is, even for an app. Otherwise title and
    // detail are trimmed, an empty part is dropped and equal parts appear once, so a padded Same
    // and a plain Same give one Same. Apps, openCalendar and an unknown id get no receipt of their
    // own.
    const struct {
        ActionBinding binding;
        ActionResult result;
        std::optional<QString> expected;
    } rows[] = {
        { transform, { "Copied", "Cleaned clipboard text", {} },
            QStringLiteral("✓ Copied：Cleaned clipboard text") },
        { transform, { " Same\n", "Same", {} }, QStringLiteral("✓ Same") },
        { transform, { "", " only detail ", {} }, QStringLiteral("✓ only detail") },
        { transform, { "only title", "\t", {} }, QStringLiteral("✓ only title") },
        { transform, { " ", "\n", {} }, std::nullopt },
        { transform, { "Copied", "x", ActionReceipt { "own receipt" } }, QStringLiteral("own receipt") },
        { binding(ActionBindingKind::app, "/a"), { "Opened", "A", {} }, std::nullopt },
        { binding(ActionBindingKind::app, "/a"), { "Opened", "A", ActionReceipt { "kept" } },
            QStringLiteral("kept") },
        { builtIn("openCalendar"), { "Opened", "Calendar", {} }, std::nullopt },
        { builtIn("noSuchAction"), { "Copied", "x", {} }, std::nullopt },
    };
    for (const auto& row : rows) {
        const std::optional<ActionReceipt> receipt
            = ActionFeedbackPolicy::successReceipt(row.binding, row.result);
        // Reduces the receipt to its text, so that a missing receipt and a wrong text fail through
        // the same comparison.
        EXPECT_EQ(receipt ? std::optional(receipt->message) : std::nullopt, row.expected)
            << row.result.title.toStdString();
    }
}

TEST(ActionFeedbackPolicyTest, ChineseJoinsTitleAndDetailWithTheFullWidthColon)
{
    LanguageScope chinese(ResolvedAppLanguage::simplifiedChinese);
    // Both parts come from the result already in Chinese; only the mark and the colon are added
    // here.
    EXPECT_EQ(ActionFeedbackPolicy::successReceipt(
                  builtIn("cleanClipboardText"), { "已复制", "已清理剪贴板文本", {} })
                  ->message,
        QStringLiteral("✓ 已复制：已清理剪贴板文本"));
}

TEST(ActionFeedbackPolicyTest, FailureReceiptsWarnExceptForACancelledScreenshot)
{
    LanguageScope english;
    EXPECT_EQ(ActionFeedbackPolicy::failureReceipt(ActionFailure(ActionRegistryError(Case::clipboardEmpty)))
                  ->message,
        QStringLiteral("⚠ Clipboard does not contain text."));
    // A cancelled capture gives no receipt at all, unlike the other registry error above.
    EXPECT_FALSE(ActionFeedbackPolicy::failureReceipt(
        ActionFailure(ActionRegistryError(Case::screenCaptureCancelled))));
    // Only white space is left of this message, and trimming empties it, so there is nothing to
    // warn about.
    EXPECT_FALSE(ActionFeedbackPolicy::failureReceipt(
        ActionFailure(std::make_exception_ptr(std::runtime_error(" \n")))));
    // For an ordinary exception the receipt takes its text from the exception itself.
    EXPECT_EQ(ActionFeedbackPolicy::failureReceipt(
                  ActionFailure(std::make_exception_ptr(std::runtime_error("disk full"))))
                  ->message,
        QStringLiteral("⚠ disk full"));
}

TEST(ActionStateCapsuleTest, WorkingMessagesForTheSlowClipboardBuiltIns)
{
    LanguageScope chinese(ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(
        ActionStateCapsule::workingMessage(builtIn("ocrClipboardImage")), QStringLiteral("正在识别文字……"));
    EXPECT_EQ(
        ActionStateCapsule::workingMessage(builtIn("translateClipboardText")), QStringLiteral("正在翻译……"));
    EXPECT_EQ(ActionStateCapsule::workingMessage(builtIn("scanQRCodeFromScreenshot")),
        QStringLiteral("正在识别二维码……"));
    EXPECT_FALSE(ActionStateCapsule::workingMessage(builtIn("captureScreenRegion")));
    // The target matches a slow built-in, but the binding is an app, so the kind has to be checked
    // along with the id.
    EXPECT_FALSE(ActionStateCapsule::workingMessage(binding(ActionBindingKind::app, "ocrClipboardImage")));
}
