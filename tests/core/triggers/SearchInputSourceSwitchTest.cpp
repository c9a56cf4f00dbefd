/*
 * Checks that entering search swaps a composing input method for an ASCII one and that leaving it
 * brings the old one back. Most cases go through the controller, which reads and selects sources
 * in an in-memory fake and asks a callback whether switching is enabled. The fake's list of
 * selections is the evidence: it shows which switches took place and in what order. The last test
 * drives the state object directly and looks at the commands it returns.
 */
#include "core/triggers/SearchInputSourceController.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Input sources held in memory; records every selection.
class FakeInputSources final : public KeyboardInputSources {
public:
    QStringList enabled { QStringLiteral("keyboard-us"), QStringLiteral("pinyin"), QStringLiteral("mozc") };
    QString selected = QStringLiteral("pinyin");
    QStringList selections;

    std::optional<InputSourceSnapshot> current() override
    {
        // Only ids starting with "keyboard-" count as ASCII, so pinyin and mozc are the sources
        // worth switching away from.
        return InputSourceSnapshot { selected, selected.startsWith(QStringLiteral("keyboard-")) };
    }
    std::optional<InputSourceSnapshot> asciiCandidate() override
    {
        return InputSourceSnapshot { QStringLiteral("keyboard-us"), true };
    }
    bool select(const QString& id) override
    {
        // A refused id leaves both the selection and the record untouched, so selections holds
        // successful switches only.
        if (!enabled.contains(id))
            return false;
        selections.append(id);
        selected = id;
        return true;
    }
};

struct Fixture {
    std::shared_ptr<FakeInputSources> sources = std::make_shared<FakeInputSources>();
    bool enabled = true;
    // The callback reads enabled through this at call time, so a test can flip it in mid-search. A
    // copied Fixture would still read the original's flag. The controller comes last because its
    // initialiser uses sources.
    SearchInputSourceController controller { sources, [this] { return enabled; } };
};

} // namespace

TEST(SearchInputSourceController, SwapsAComposingInputMethodForAsciiWhileSearching)
{
    Fixture f;
    f.controller.enterSearch();
    // A second enter must not remember keyboard-us as the source to return to, nor select it
    // again.
    f.controller.enterSearch();
    EXPECT_EQ(f.sources->selections, QStringList { QStringLiteral("keyboard-us") });
    f.sources->selected = QStringLiteral("mozc"); // the user picks a third source meanwhile
    f.controller.exitSearch();
    f.controller.exitSearch();
    // Leaving restores pinyin, the source remembered on entry, even over the user's later mozc;
    // the second exit adds nothing.
    EXPECT_EQ(
        f.sources->selections, (QStringList { QStringLiteral("keyboard-us"), QStringLiteral("pinyin") }));
}

TEST(SearchInputSourceController, LeavesAsciiLayoutsAndDisabledSwitchingAlone)
{
    Fixture ascii;
    ascii.sources->selected = QStringLiteral("keyboard-us");
    ascii.controller.enterSearch();
    ascii.controller.exitSearch();
    EXPECT_TRUE(ascii.sources->selections.isEmpty());

    Fixture off;
    off.enabled = false;
    off.controller.enterSearch();
    EXPECT_FALSE(off.controller.state().isActive());
    EXPECT_TRUE(off.sources->selections.isEmpty());

    // Switching turned off during search still undoes the switch.
    Fixture turnedOff;
    turnedOff.controller.enterSearch();
    turnedOff.enabled = false;
    turnedOff.controller.exitSearch();
    EXPECT_EQ(turnedOff.sources->selections.size(), 2);

    // A remembered method that is no longer enabled restores nothing.
    Fixture removed;
    removed.controller.enterSearch();
    removed.sources->enabled.removeAll(QStringLiteral("pinyin"));
    removed.controller.exitSearch();
    EXPECT_EQ(removed.sources->selections, QStringList { QStringLiteral("keyboard-us") });
}

TEST(SearchInputSourceSwitchState, SwitchesOnlyToADifferentCandidate)
{
    SearchInputSourceSwitchState state;
    const InputSourceSnapshot pinyin { QStringLiteral("pinyin"), false };
    // Current and candidate are the same source, so there is nothing to switch; the search still
    // counts as active, and leaving it has nothing to restore.
    EXPECT_EQ(state.enterSearch(pinyin, pinyin, true), SearchInputSourceSwitchCommand::none());
    EXPECT_TRUE(state.isActive());
    EXPECT_EQ(state.exitSearch(), SearchInputSourceSwitchCommand::none());
    EXPECT_EQ(state.exitSearch(), SearchInputSourceSwitchCommand::none());
}
