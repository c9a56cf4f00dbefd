/*
 * Checks how key presses in the panel are turned into actions, using a fake host and hand-made key
 * events. The router asks the host for its state, then answers in two ways: keyDown() returns
 * whether the key was swallowed, and signals say what should happen. FakePanel writes signals and
 * synchroniseResults() calls into one list, so the tests can compare their order too. The last
 * test covers the step before this, turning a Qt key event into a PanelKeyEvent.
 */
#include "app/panel/PanelKeyboardRouter.h"
#include "core/l10n/L10n.h"
#include "core/triggers/ModifierFlags.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

ActionBinding bound(const QString& key, bool global = false)
{
    ActionBinding binding;
    binding.id = key;
    binding.title = QStringLiteral("Bound ") + key;
    binding.directKey = key;
    // A binding that is not global leaves the trigger unset instead of storing false.
    binding.globalTrigger = global ? std::optional<bool>(true) : std::nullopt;
    binding.kind = ActionBindingKind::url;
    binding.target = QStringLiteral("https://example.org/") + key;
    return binding;
}

// A panel that records what the router asks of it.
struct FakePanel : PanelKeyboardRouter::Host {
    bool active = true;
    bool editing = false;
    QString fieldText;
    QStringList candidates;
    // One plain grid key, "u", and one key with a global hotkey, "g"; the tests rely on exactly
    // this difference.
    QList<ActionBinding> bindings { bound(QStringLiteral("u")), bound(QStringLiteral("g"), true) };
    QSet<QString> unavailable;
    // Host calls and signals share this list, so "sync" before "move 1" proves that the results
    // were brought up to date before the selection moved.
    QStringList calls;

    bool isActive() const override { return active; }
    bool isEditing() const override { return editing; }
    void synchroniseResults() override { calls << QStringLiteral("sync"); }
    // The comparison is case-sensitive and the stored keys are lower case. A typed "U" is found
    // only because the router lowers it before asking.
    std::optional<ActionBinding> bindingForKey(const QString& key) const override
    {
        for (const ActionBinding& binding : bindings) {
            if (binding.directKey == key)
                return binding;
        }
        return std::nullopt;
    }
    QString searchText() const override { return fieldText; }
    QStringList candidateTexts() const override { return candidates; }
    QSet<QString> unavailableGlobalKeys() const override { return unavailable; }
    GlobalTriggerModifierSet triggerModifiers() const override
    {
        // Control is the role that the Super key gets in PanelKeyEvent::from(), so the hotkey of
        // "g" is Super+G.
        return GlobalTriggerModifierSet { GlobalTriggerModifier::control };
    }

    // Has to be called before the first key, since earlier signals would go unrecorded. The router
    // is the context object, so the connections end with it. The lambdas use this panel, so it
    // must outlive the router; the tests declare it first for that reason.
    void listen(PanelKeyboardRouter& router)
    {
        using Router = PanelKeyboardRouter;
        // A generic lambda, because each signal has its own type and arguments.
        const auto record
            = [&](auto signal, auto describe) { QObject::connect(&router, signal, &router, describe); };
        record(&Router::selectionRunRequested, [this] { calls << QStringLiteral("runSelection"); });
        record(&Router::selectionMoveRequested,
            [this](int delta) { calls << QStringLiteral("move %1").arg(delta); });
        record(&Router::searchModeRequested,
            [this](const QString& prefill) { calls << QStringLiteral("search '%1'").arg(prefill); });
        record(&Router::dismissRequested, [this] { calls << QStringLiteral("dismiss"); });
        // Logged as the enumerator's number, so reordering PanelCommand changes the "command 4"
        // and similar texts expected in the table below.
        record(&Router::commandRequested,
            [this](PanelCommand command) { calls << QStringLiteral("command %1").arg(int(command)); });
        record(&Router::keyActivated,
            [this](const QString& key) { calls << QStringLiteral("activate ") + key; });
        record(&Router::statusRequested,
            [this](const QString& text) { calls << QStringLiteral("status ") + text; });
        record(&Router::beepRequested, [this] { calls << QStringLiteral("beep"); });
        record(&Router::searchResultRunRequested,
            [this](int index) { calls << QStringLiteral("row %1").arg(index); });
    }
};

// For keys known by their characters; the key field keeps its default. Key code 0 will do where
// the test does not follow a held key.
PanelKeyEvent typed(const QString& characters, ModifierFlagWord flags = 0, quint16 keyCode = 0)
{
    PanelKeyEvent event;
    event.characters = characters;
    event.flags = flags;
    event.keyCode = keyCode;
    return event;
}

// For keys such as Escape or the arrows, which are known by their key value and carry no
// characters here.
PanelKeyEvent named(PanelKeyEvent::Key key)
{
    PanelKeyEvent event;
    event.key = key;
    return event;
}

// One key press and its expected outcome. The name becomes part of the test's name, so it must be
// unique and use only characters that GoogleTest accepts. Editing means that the search field has
// the keys, and swallowed is the result expected from keyDown().
struct RoutingCase {
    const char* name;
    PanelKeyEvent event;
    bool editing;
    bool swallowed;
    QStringList calls;
};

class PanelKeyboardRouting : public ::testing::TestWithParam<RoutingCase> { };

TEST_P(PanelKeyboardRouting, DecidesWhatTheKeyDoes)
{
    // The message for an unbound key is compared as English text.
    L10n::setCurrent(ResolvedAppLanguage::english);
    const RoutingCase& routing = GetParam();
    FakePanel panel;
    panel.editing = routing.editing;
    // With "x" in the field, typing 2 would give "x2", which begins no word of the candidates.
    // That is why the digit can run a row in this table.
    panel.fieldText = QStringLiteral("x");
    panel.candidates = { QStringLiteral("Mp3 player"), QStringLiteral("Notes") };
    PanelKeyboardRouter router(panel);
    panel.listen(router);
    EXPECT_EQ(router.keyDown(routing.event), routing.swallowed);
    EXPECT_EQ(panel.calls, routing.calls);
}

using Key = PanelKeyEvent::Key;
// The Ctrl key is stored under the command role, as the last test shows, so this is not
// ModifierFlags::control.
constexpr ModifierFlagWord ctrl = ModifierFlags::command;

// Names starting with Grid run with editing off, those starting with Search with editing on. The
// same key can differ between them: Space opens a search from the grid but is left to the field
// while editing, whereas Escape closes the panel in both. Shift alone still allows a grid key, but
// option sends it on. Row digits count from one and indexes from zero, so "2" gives "row 1". An
// empty call list with false means that the router neither acts on the key nor keeps it.
INSTANTIATE_TEST_SUITE_P(Keys, PanelKeyboardRouting,
    ::testing::Values(RoutingCase { "GridBoundKeyRunsIt", typed(QStringLiteral("u")), false, true,
                          { QStringLiteral("activate u") } },
        RoutingCase { "GridCapitalOfABoundKeyRunsIt", typed(QStringLiteral("U"), ModifierFlags::shift), false,
            true, { QStringLiteral("activate u") } },
        RoutingCase { "GridUnboundDigitStartsACalculation", typed(QStringLiteral("7")), false, true,
            { QStringLiteral("search '7'") } },
        RoutingCase { "GridOperatorStartsACalculation", typed(QStringLiteral("(")), false, true,
            { QStringLiteral("search '('") } },
        RoutingCase { "GridUnboundLetterSaysSo", typed(QStringLiteral("q")), false, true,
            { QStringLiteral("status Q is unbound — right-click to bind") } },
        RoutingCase { "GridSymbolBeeps", typed(QStringLiteral("!"), ModifierFlags::shift), false, true,
            { QStringLiteral("beep") } },
        RoutingCase {
            "GridSpaceOpensAnEmptySearch", named(Key::space), false, true, { QStringLiteral("search ''") } },
        RoutingCase { "SearchSpaceIsTyped", named(Key::space), true, false, {} },
        RoutingCase { "GridEscapeCloses", named(Key::escape), false, true, { QStringLiteral("dismiss") } },
        RoutingCase { "SearchEscapeCloses", named(Key::escape), true, true, { QStringLiteral("dismiss") } },
        RoutingCase { "GridReturnRunsTheSelection", named(Key::returnKey), false, true,
            { QStringLiteral("sync"), QStringLiteral("runSelection") } },
        RoutingCase { "GridKeypadEnterRunsTheSelection", named(Key::enter), false, true,
            { QStringLiteral("sync"), QStringLiteral("runSelection") } },
        RoutingCase { "SearchReturnIsTheFieldsOwn", named(Key::returnKey), true, false, {} },
        RoutingCase { "GridDownMovesTheSelection", named(Key::down), false, true,
            { QStringLiteral("sync"), QStringLiteral("move 1") } },
        RoutingCase { "GridUpMovesTheSelection", named(Key::up), false, true,
            { QStringLiteral("sync"), QStringLiteral("move -1") } },
        RoutingCase { "SearchDownIsTheFieldsOwn", named(Key::down), true, false, {} },
        RoutingCase { "CtrlOneOpensTheCalculator", typed(QStringLiteral("1"), ctrl), true, true,
            { QStringLiteral("command 0") } },
        RoutingCase { "CtrlShiftMOpensTheMenu", typed(QStringLiteral("M"), ctrl | ModifierFlags::shift),
            false, true, { QStringLiteral("command 4") } },
        RoutingCase { "CtrlCommaOpensSettings", typed(QStringLiteral(","), ctrl), false, true,
            { QStringLiteral("command 5") } },
        RoutingCase { "CtrlAReachesTheField", typed(QStringLiteral("a"), ctrl), true, false, {} },
        RoutingCase {
            "AltLetterGoesOn", typed(QStringLiteral("u"), ModifierFlags::option), false, false, {} },
        RoutingCase { "SearchLetterIsTyped", typed(QStringLiteral("u")), true, false, {} },
        RoutingCase { "SearchDigitRunsItsRow", typed(QStringLiteral("2")), true, true,
            { QStringLiteral("sync"), QStringLiteral("row 1") } },
        RoutingCase {
            "SearchShiftedDigitIsTyped", typed(QStringLiteral("@"), ModifierFlags::shift), true, false, {} }),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

// "mp" followed by "3" gives "mp3", which begins the word "Mp3" when case is ignored, so the digit
// belongs to the text and does not run a row.
TEST(PanelKeyboardRouter, ADigitThatContinuesARowsWordIsTyped)
{
    FakePanel panel;
    panel.editing = true;
    panel.fieldText = QStringLiteral("mp");
    panel.candidates = { QStringLiteral("Mp3 player") };
    PanelKeyboardRouter router(panel);
    panel.listen(router);
    EXPECT_FALSE(router.keyDown(typed(QStringLiteral("3"))));
    // The results are synchronised even though the key is then let through, because the router
    // needs current candidates before it can decide.
    EXPECT_EQ(panel.calls, QStringList { QStringLiteral("sync") });
}

TEST(PanelKeyboardRouter, KeysOfAHiddenPanelGoOn)
{
    FakePanel panel;
    panel.active = false;
    PanelKeyboardRouter router(panel);
    panel.listen(router);
    EXPECT_FALSE(router.keyDown(typed(QStringLiteral("u"))));
    EXPECT_FALSE(router.keyDown(named(Key::escape)));
    // Not even "sync" is logged, so an inactive panel is ruled out before any other work.
    EXPECT_TRUE(panel.calls.isEmpty());
}

// The router keeps state between calls here: once it has seen the chord it treats repeats as the
// same held key until keyUp(). All steps must therefore go to one router, in this order.
TEST(PanelKeyboardRouter, AGlobalDirectKeyAndItsRepeatsAreLeftToItsHotkey)
{
    FakePanel panel;
    PanelKeyboardRouter router(panel);
    panel.listen(router);
    constexpr quint16 keyG = 42; // the physical position of G
    PanelKeyEvent chord = typed(QStringLiteral("g"), ModifierFlags::control, keyG);
    // Swallowed but with no call logged. The hotkey runs the binding itself, so activating it here
    // as well would run it twice.
    EXPECT_TRUE(router.keyDown(chord));
    chord.isRepeat = true;
    EXPECT_TRUE(router.keyDown(chord));
    // Even a repeat arriving without the modifier is still the held key.
    PanelKeyEvent bare = typed(QStringLiteral("g"), 0, keyG);
    bare.isRepeat = true;
    EXPECT_TRUE(router.keyDown(bare));
    EXPECT_TRUE(panel.calls.isEmpty());
    // The key-up ends it: the bare key now runs the binding as a grid key.
    router.keyUp(bare);
    // Without this the event would still count as a repeat and not as a new press.
    bare.isRepeat = false;
    EXPECT_TRUE(router.keyDown(bare));
    EXPECT_EQ(panel.calls, QStringList { QStringLiteral("activate g") });
}

// Swallowing a chord is right only when its hotkey will act on it. If the key is listed as
// unavailable, or the modifiers are not exactly the trigger's, keyDown() returns false and nothing
// is activated.
TEST(PanelKeyboardRouter, AGlobalKeyWhoseHotkeyFailedIsNotSwallowed)
{
    FakePanel panel;
    panel.unavailable = { QStringLiteral("g") };
    PanelKeyboardRouter router(panel);
    panel.listen(router);
    // Super is held, so the key then goes on to the window.
    EXPECT_FALSE(router.keyDown(typed(QStringLiteral("g"), ModifierFlags::control, 42)));
    // With two trigger modifiers held it is not the hotkey's chord either.
    panel.unavailable.clear();
    EXPECT_FALSE(
        router.keyDown(typed(QStringLiteral("g"), ModifierFlags::control | ModifierFlags::option, 42)));
    EXPECT_TRUE(panel.calls.isEmpty());
}

TEST(PanelKeyEvent, ReadsTheStoredModifierRolesAndTheCharactersWithoutThem)
{
    // With Ctrl held the event's text is a control character, here a carriage return, so "m" has
    // to come from the key itself. Otherwise Ctrl+M would look like Return.
    const PanelKeyEvent ctrlM = PanelKeyEvent::from(
        QKeyEvent(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, QStringLiteral("\x0d")));
    EXPECT_EQ(ctrlM.flags, ModifierFlags::command);
    EXPECT_EQ(ctrlM.characters, QStringLiteral("m"));
    // The text is empty this time, and the letter still comes out in lower case, as the bindings
    // store it.
    const PanelKeyEvent superG
        = PanelKeyEvent::from(QKeyEvent(QEvent::KeyPress, Qt::Key_G, Qt::MetaModifier, QString()));
    EXPECT_EQ(superG.flags, ModifierFlags::control);
    EXPECT_EQ(superG.characters, QStringLiteral("g"));
    // Shift is not stripped from the characters: a shifted symbol keeps the text it typed.
    const PanelKeyEvent bang = PanelKeyEvent::from(
        QKeyEvent(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!")));
    EXPECT_EQ(bang.flags, ModifierFlags::shift);
    EXPECT_EQ(bang.characters, QStringLiteral("!"));
    // The keypad's Enter stays distinct from the main Return key, although the routing table
    // expects the same result for both in the grid.
    const PanelKeyEvent enter = PanelKeyEvent::from(
        QKeyEvent(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")));
    EXPECT_EQ(enter.key, PanelKeyEvent::Key::enter);
    // A non-Latin layout types its own letters: they are not grid keys.
    const PanelKeyEvent cyrillic
        = PanelKeyEvent::from(QKeyEvent(QEvent::KeyPress, 0x43f, Qt::NoModifier, QStringLiteral("п")));
    EXPECT_EQ(cyrillic.characters, QStringLiteral("п"));
}

} // namespace
