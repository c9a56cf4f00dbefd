/*
 * Checks how two translation panes stay in step: an edit yields a request with a generation
 * number, and its result is applied to the opposite pane only while no later edit has been noted.
 */
#include "core/execution/TranslatorPaneModel.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(TranslatorPaneModel, AFinishedTranslationGoesIntoTheOtherPane)
{
    TranslatorPaneModel model;
    const std::optional<TranslatorRequest> request
        = model.edited(TranslatorPane::right, QStringLiteral("  你好 "));
    ASSERT_TRUE(request);
    // The spaces are passed on as typed; trimming is left out of the request.
    EXPECT_EQ(request->sourceText, QStringLiteral("  你好 "));
    EXPECT_EQ(request->targetLanguageIdentifier, QStringLiteral("en"));
    EXPECT_EQ(request->generation, 1);
    EXPECT_EQ(model.completed(*request, QStringLiteral("Hello")),
        TranslatorCompletion::apply(QStringLiteral("Hello"), TranslatorPane::left));
}

TEST(TranslatorPaneModel, ResultsOfEarlierEditsAreStale)
{
    TranslatorPaneModel model;
    const TranslatorRequest first = *model.edited(TranslatorPane::left, QStringLiteral("hello"));
    // Makes no request, yet is enough to outdate the one under way.
    model.noteEditing(TranslatorPane::left); // typed again
    EXPECT_EQ(model.completed(first, QStringLiteral("你好")), TranslatorCompletion::stale());
    const TranslatorRequest second = *model.edited(TranslatorPane::left, QStringLiteral("hello there"));
    model.noteEditing(TranslatorPane::left); // the window closed
    EXPECT_EQ(model.completed(second, QStringLiteral("你好")), TranslatorCompletion::stale());
}

TEST(TranslatorPaneModel, BlankTextMakesNoRequestButStillCounts)
{
    TranslatorPaneModel model;
    const TranslatorRequest request = *model.edited(TranslatorPane::left, QStringLiteral("hello"));
    EXPECT_EQ(model.edited(TranslatorPane::left, QStringLiteral(" \n\t")), std::nullopt);
    // The blank edit returned nothing but still outdated the earlier request, so a late answer
    // cannot fill a pane whose source was emptied.
    EXPECT_TRUE(model.completed(request, QStringLiteral("你好")).isStale);
}

} // namespace
} // namespace quorvel
