/*
 * Checks the hint texts of the panel in English and Chinese. summonSegment picks its text from the
 * trigger modifiers and from two flags for the ways the panel can open, while commandLayerSegment
 * takes no arguments. Both read the global L10n language, so setCurrent has to come before each
 * call.
 */
#include "core/panel/PanelHintComposer.h"

#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(PanelHintComposer, SummonHintFollowsTheWayThePanelOpens)
{
    using M = GlobalTriggerModifier;
    struct Case {
        GlobalTriggerModifierSet modifiers;
        bool tapOpens;
        bool searchChord;
        const char* english;
        const char* chinese;
    };
    // The search chord wins over the tap, as the last case shows with both set. Without either,
    // the text names no key. An empty modifier set still gives a tap hint, with the same sign that
    // control gets.
    const Case cases[] = {
        { { M::control, M::option }, true, false, "Tap \u2756 / \u2387 to summon",
            "单击 \u2756 / \u2387 唤出面板" },
        { { M::command }, true, false, "Tap \u2388 to summon", "单击 \u2388 唤出面板" },
        { {}, true, false, "Tap \u2756 to summon", "单击 \u2756 唤出面板" },
        { { M::shift }, false, false, "A global hotkey summons the panel", "全局快捷键唤出面板" },
        { { M::shift }, false, true, "Ctrl+Space summons the panel", "Ctrl+Space 唤出面板" },
        { { M::control }, true, true, "Ctrl+Space summons the panel", "Ctrl+Space 唤出面板" },
    };
    for (const Case& c : cases) {
        L10n::setCurrent(ResolvedAppLanguage::english);
        EXPECT_EQ(PanelHintComposer::summonSegment(c.modifiers, c.tapOpens, c.searchChord),
            QString::fromUtf8(c.english));
        L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
        EXPECT_EQ(PanelHintComposer::summonSegment(c.modifiers, c.tapOpens, c.searchChord),
            QString::fromUtf8(c.chinese));
    }
    // The loop ends in Chinese, and this expectation relies on that.
    EXPECT_EQ(PanelHintComposer::commandLayerSegment(),
        QStringLiteral("Ctrl+1-4 工具  ·  Ctrl+M 菜单  ·  Ctrl+, 设置"));
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(PanelHintComposer::commandLayerSegment(),
        QStringLiteral("Ctrl+1-4 tools  ·  Ctrl+M menu  ·  Ctrl+, settings"));
}
