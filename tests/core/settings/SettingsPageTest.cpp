/*
 * Checks how a settings page is chosen from a stored text id and an older numeric index, and from
 * a digit. A table pairs the stored values with the expected page, and the digit test probes one
 * value past each end of its range.
 */
#include "core/settings/SettingsPage.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(SettingsPageTest, RestoresTheStoredPageOrTheLegacyIndex)
{
    struct Case {
        std::optional<QString> id;
        std::optional<qint64> legacy;
        SettingsPage expected;
    };
    const Case cases[] = {
        { QStringLiteral("keys"), 0, SettingsPage::keys },
        { QStringLiteral("Keys"), std::nullopt, SettingsPage::general },
        { QStringLiteral("nonsense"), 2, SettingsPage::keys },
        { QStringLiteral("nonsense"), 1, SettingsPage::invocation },
        { std::nullopt, 2, SettingsPage::keys },
        { std::nullopt, 4, SettingsPage::permissions },
        { std::nullopt, 5, SettingsPage::general },
        { std::nullopt, -1, SettingsPage::general },
        { std::nullopt, std::nullopt, SettingsPage::general },
        { QStringLiteral("capture"), std::nullopt, SettingsPage::capture },
    };
    // A matching id beats the index, and case matters: "Keys" ends at general. An unmatched id
    // falls back to the index, so "nonsense" with 2 gives keys.
    for (const Case& c : cases)
        EXPECT_EQ(SettingsPages::restoredPage(c.id, c.legacy), c.expected)
            << c.id.value_or(QStringLiteral("-")).toStdString();
}

TEST(SettingsPageTest, DigitsOneToSevenNameThePagesInSidebarOrder)
{
    EXPECT_EQ(SettingsPages::pageForDigit(1), SettingsPage::general);
    // Digits and legacy indexes are separate numberings: keys is digit 5 but legacy index 2.
    EXPECT_EQ(SettingsPages::pageForDigit(5), SettingsPage::keys);
    EXPECT_EQ(SettingsPages::pageForDigit(7), SettingsPage::permissions);
    EXPECT_EQ(SettingsPages::pageForDigit(0), std::nullopt);
    EXPECT_EQ(SettingsPages::pageForDigit(8), std::nullopt);
}
