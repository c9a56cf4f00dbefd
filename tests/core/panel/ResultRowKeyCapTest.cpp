/*
 * Checks the key cap drawn on a result row, where a row number takes precedence over the binding's
 * own key and a row with neither gets an empty cap without a border.
 */
#include "core/panel/ResultRowKeyCap.h"

#include "PanelTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;
using test::panelBinding;

TEST(ResultRowKeyCap, FirstNineRowsAreNumbered)
{
    // Row indexes start at zero and digits at one, so index 8 is the last with a number; index 9
    // and negative ones get none.
    EXPECT_EQ(ResultRowKeyCap::rowNumber(0), 1);
    EXPECT_EQ(ResultRowKeyCap::rowNumber(8), 9);
    EXPECT_EQ(ResultRowKeyCap::rowNumber(9), std::nullopt);
    EXPECT_EQ(ResultRowKeyCap::rowNumber(-1), std::nullopt);
}

TEST(ResultRowKeyCap, NumberWinsThenDirectKeyThenNothing)
{
    using Border = ResultRowKeyCap::Border;
    struct Case {
        std::optional<QString> directKey;
        std::optional<int> rowNumber;
        ResultRowKeyCap cap;
    };
    // A key of blanks alone counts as no key, while " k" keeps its leading blank.
    const Case cases[] = {
        { "k", 1, { "1", Border::accent } },
        { "k", std::nullopt, { "K", Border::separator } },
        { " k", std::nullopt, { " K", Border::separator } }, // shown as stored, only upper-cased
        { " ", std::nullopt, { "", Border::none } },
        { std::nullopt, std::nullopt, { "", Border::none } },
    };
    for (const Case& c : cases) {
        const ActionBinding binding
            = panelBinding(ActionBindingKind::url, "Docs", "https://example.org", {}, c.directKey);
        EXPECT_EQ(ResultRowKeyCap::forRow(binding, c.rowNumber), c.cap)
            << c.directKey.value_or("-").toStdString();
    }
}
