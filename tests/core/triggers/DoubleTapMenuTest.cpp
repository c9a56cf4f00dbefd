/*
 * Checks the display names of double-tap values in two languages, with key names as printed on
 * Linux keyboards.
 */
#include "core/triggers/DoubleTapMenu.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(DoubleTapMenu, NamesCanonicalValuesWithLinuxKeysAndTheSide)
{
    // "command" is shown as Ctrl and "control" as Super, so the stored name must not be used as a
    // label. Values are not normalized first: "shiftleft" and " shift" read as None, just like an
    // absent value.
    const struct {
        std::optional<QString> value;
        const char* english;
        const char* chinese;
    } cases[] = {
        { QStringLiteral("shift"), "Shift(Both sides)", "Shift(两侧)" },
        { QStringLiteral("commandLeft"), "Ctrl(Left side)", "Ctrl(左侧)" },
        { QStringLiteral("controlRight"), "Super(Right side)", "Super(右侧)" },
        { QStringLiteral("option"), "Alt(Both sides)", "Alt(两侧)" },
        { QStringLiteral("shiftleft"), "None", "无" },
        { QStringLiteral(" shift"), "None", "无" },
        { std::nullopt, "None", "无" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleTapMenu::title(c.value, ResolvedAppLanguage::english), QString::fromUtf8(c.english));
        EXPECT_EQ(DoubleTapMenu::title(c.value, ResolvedAppLanguage::simplifiedChinese),
            QString::fromUtf8(c.chinese));
    }
}
