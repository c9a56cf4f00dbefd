/*
 * Checks what a KeyGridEditor reports about its grid: chord texts, rows, cells, trigger status,
 * warnings and the details of a selected key. Cells are worked out from the current bindings,
 * modifiers, unavailable keys and module state when they are asked for. Selecting a key instead
 * stores an intent, which stays as it was until the next selection. The same cleaning of keys,
 * trimming and lower case, runs through construction, lookup and selection.
 */
#include "core/editor/KeyGridEditor.h"

#include "core/actions/FeatureModules.h"
#include "core/l10n/L10n.h"
#include "core/triggers/TriggerTestBindings.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::binding;
using quorvel::test::builtIn;

namespace {

using Modifiers = GlobalTriggerModifierSet;
using enum GlobalTriggerModifier;

// These names do not match the modifier names: the tests expect super for control, alt for option
// and ctrl for command.
const QString super = QStringLiteral("\u2756");
const QString alt = QStringLiteral("\u2387");
const QString shiftGlyph = QStringLiteral("\u21E7");
const QString ctrl = QStringLiteral("\u2388");

QString controlCWarning()
{
    return L10n::tr(L10nKey::keyGridWarningControlC);
}

QString unavailableText(const QString& chord)
{
    return L10n::tr(L10nKey::keyGridGlobalTriggerUnavailableFormat, chord);
}

// The action belongs to the calculator module, so calculatorOff disables it. The flag is a
// parameter because the warning has to appear whether the trigger is on or off.
ActionBinding hiddenCalculator(std::optional<bool> globalTrigger)
{
    ActionBinding calculator
        = builtIn(QStringLiteral("calc"), QStringLiteral("openCalculator"), QStringLiteral("k"));
    calculator.globalTrigger = globalTrigger;
    return calculator;
}

// The set names the modules that are switched off, so a default state disables none.
const FeatureModuleState calculatorOff({ FeatureModuleID::calculator });

} // namespace

TEST(KeyGridEditorModel, ChordPreviewNamesOneChordPerModifierInDisplayOrder)
{
    // Several modifiers are alternatives, not one combined chord: option and control on a read as
    // super A / alt A. The order is fixed by the editor and not by the set as written, since
    // control comes before option here.
    const struct {
        const char* key;
        Modifiers modifiers;
        QString preview;
    } cases[] = {
        { "x", { control }, super + u'X' },
        { "a", { option, control }, super + u'A' + QStringLiteral(" / ") + alt + u'A' },
        { "1", { command, shift }, shiftGlyph + u'1' + QStringLiteral(" / ") + ctrl + u'1' },
        { " q\n", {}, super + u'Q' },
        { "ab", { control }, super + QStringLiteral("AB") },
    };
    // An empty set falls back to control, and the key is trimmed and put in upper case. The text
    // ab is no grid key but still gives a preview, so chordPreview does not check its key.
    for (const auto& c : cases)
        EXPECT_EQ(KeyGridEditor::chordPreview(QString::fromUtf8(c.key), c.modifiers), c.preview) << c.key;
}

TEST(KeyGridEditorModel, ConstructionCleansModifiersAndUnavailableKeys)
{
    // An empty modifier set becomes control. Of the unavailable keys, the spaced A and the 7 with
    // its line break are cleaned to a and 7, while ab and the percent sign are dropped.
    const KeyGridEditor editor(
        {}, {}, { QStringLiteral(" A"), QStringLiteral("ab"), QStringLiteral("%"), QStringLiteral("7\n") });
    EXPECT_EQ(editor.globalTriggerModifier(), Modifiers({ control }));
    EXPECT_EQ(editor.unavailableGlobalKeys(), QSet<QString>({ QStringLiteral("a"), QStringLiteral("7") }));
    EXPECT_FALSE(editor.selectedKey());
    EXPECT_FALSE(editor.selectedIntent());
}

TEST(KeyGridEditorModel, DefaultIDsNameTheKeyAndAreFresh)
{
    // The pattern is anchored at both ends, so the id may hold nothing beyond the prefix, the key
    // and eight upper-case hex digits. Those digits are what must differ between two ids for one
    // key.
    const QString first = KeyGridEditor::makeDefaultID(QStringLiteral("a"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^user-a-[0-9A-F]{8}$")).match(first).hasMatch())
        << first.toStdString();
    EXPECT_NE(first, KeyGridEditor::makeDefaultID(QStringLiteral("a")));
}

TEST(KeyGridEditorModel, RowsFollowTheKeyboardLayout)
{
    const KeyGridEditor editor({ binding(QStringLiteral("q"), QStringLiteral("q")) });
    const QList<QList<KeyGridCell>> rows = editor.rows();
    ASSERT_EQ(rows.size(), 4);
    QStringList keys;
    for (int row = 0; row < rows.size(); ++row) {
        // Comparing the row lengths here and the joined keys below fixes the division into rows as
        // well as the order.
        ASSERT_EQ(rows.at(row).size(), KeyGridEditor::keyboardRows().at(row).size());
        for (const KeyGridCell& cell : rows.at(row))
            keys.append(cell.key);
    }
    EXPECT_EQ(keys, KeyGridEditor::allKeys());
    EXPECT_EQ(keys.join(QString()), QStringLiteral("1234567890qwertyuiopasdfghjklzxcvbnm"));
    // The ten digits fill the first row, so the first cell of the second row is q, the only key
    // bound in this test.
    EXPECT_TRUE(rows.at(1).at(0).isBound());
}

TEST(KeyGridEditorModel, SelectingAKeyLeadsToTheFlowOrToItsDetails)
{
    const ActionBinding bound = binding(QStringLiteral("j"), QStringLiteral("J"));
    KeyGridEditor editor({ bound });

    // The text is cleaned to f before it is used. Nothing is bound there, so the selection leads
    // to the flow for making a binding.
    EXPECT_EQ(
        editor.selectKey(QStringLiteral(" F\n")), KeyGridEditorIntent::bindingFlow(QStringLiteral("f")));
    EXPECT_EQ(editor.selectedKey(), QStringLiteral("f"));

    const std::optional<KeyGridEditorIntent> details = editor.selectKey(QStringLiteral("j"));
    ASSERT_TRUE(details && details->bindingDetails());
    // The details name the chord even while the global trigger is off; the cell does not.
    EXPECT_EQ(*details->bindingDetails(),
        (KeyGridBindingDetails {
            QStringLiteral("j"), bound, super + u'J', KeyGridGlobalTriggerStatus::off(), {} }));
    EXPECT_EQ(editor.cell(QStringLiteral("j")).chordPreview, QString());

    // An unusable key returns nothing and leaves the earlier selection and its details in place.
    // Only cancelSelection, called afterwards, clears both.
    for (const QString& unusable :
        { QStringLiteral("qq"), QStringLiteral("é"), QString(), QStringLiteral("-") }) {
        EXPECT_FALSE(editor.selectKey(unusable));
        EXPECT_EQ(editor.selectedKey(), QStringLiteral("j"));
        EXPECT_EQ(editor.selectedIntent(), details);
    }
    editor.cancelSelection();
    EXPECT_FALSE(editor.selectedKey());
    EXPECT_FALSE(editor.selectedIntent());
}

TEST(KeyGridEditorModel, TheFirstOfSeveralBindingsOnAKeyRepresentsIt)
{
    // List order decides, not the spelling of the key: K and k are the same key, and both
    // binding() and cell() must pick the same representative.
    const ActionBinding first = binding(QStringLiteral("first"), QStringLiteral("K"));
    const KeyGridEditor editor({ first, binding(QStringLiteral("second"), QStringLiteral("k")) });
    EXPECT_EQ(editor.binding(QStringLiteral("k")), first);
    EXPECT_EQ(editor.cell(QStringLiteral("K")).binding, first);
}

TEST(KeyGridEditorModel, GlobalTriggerStatusAndWarningsFollowTheRules)
{
    ActionBinding onK = binding(QStringLiteral("k"), QStringLiteral("k"), true);
    // A trigger that is off stays off and shows no chord, whatever else holds. One that is on is
    // unavailable if its module is off, next if its registration failed, and enabled otherwise.
    // Warnings follow rules of their own: a disabled module warns even when the trigger is off,
    // and c warns as long as control is among the modifiers.
    const struct {
        const char* name;
        QList<ActionBinding> bindings;
        const char* key;
        Modifiers modifiers;
        // Keys whose registration failed. They affect the status only while the trigger is on.
        QSet<QString> unavailable;
        FeatureModuleState modules;
        KeyGridGlobalTriggerStatus status;
        QString chordPreview;
        std::optional<QString> warning;
    } cases[] = {
        { "enabled", { onK }, "k", { control }, {}, {}, KeyGridGlobalTriggerStatus::enabled(), super + u'K',
            {} },
        { "registration failed", { onK }, "k", { control }, { QStringLiteral("k") }, {},
            KeyGridGlobalTriggerStatus::unavailable(unavailableText(super + u'K')), super + u'K', {} },
        { "off although unavailable", { binding(QStringLiteral("k"), QStringLiteral("k")) }, "k", { control },
            { QStringLiteral("k") }, {}, KeyGridGlobalTriggerStatus::off(), QString(), {} },
        { "module off wins over registration", { hiddenCalculator(true) }, "k", { control },
            { QStringLiteral("k") }, calculatorOff,
            KeyGridGlobalTriggerStatus::unavailable(FeatureModules::moduleDisabledMessage()), super + u'K',
            FeatureModules::moduleDisabledMessage() },
        { "module off marks a switched-off trigger too", { hiddenCalculator(std::nullopt) }, "k", { control },
            {}, calculatorOff, KeyGridGlobalTriggerStatus::off(), QString(),
            FeatureModules::moduleDisabledMessage() },
        { "free C with control", {}, "c", { control }, {}, {}, KeyGridGlobalTriggerStatus::off(), QString(),
            controlCWarning() },
        { "free C with the empty set", {}, "c", {}, {}, {}, KeyGridGlobalTriggerStatus::off(), QString(),
            controlCWarning() },
        { "free C with option", {}, "c", { option }, {}, {}, KeyGridGlobalTriggerStatus::off(), QString(),
            {} },
        { "bound C with command and control", { binding(QStringLiteral("c"), QStringLiteral("c"), true) },
            "c", { command, control }, {}, {}, KeyGridGlobalTriggerStatus::enabled(),
            super + u'C' + QStringLiteral(" / ") + ctrl + u'C', controlCWarning() },
        { "no key", {}, "ab", { control }, {}, {}, KeyGridGlobalTriggerStatus::off(), QString(), {} },
    };
    for (const auto& c : cases) {
        // The editor starts with control and gets the row's modifiers through the setter, which
        // must also turn an empty set into control: that row expects the warning for c.
        KeyGridEditor editor(c.bindings, { control }, c.unavailable, c.modules);
        editor.setGlobalTriggerModifier(c.modifiers);
        const KeyGridCell cell = editor.cell(QString::fromUtf8(c.key));
        EXPECT_EQ(cell.globalTriggerStatus, c.status) << c.name;
        EXPECT_EQ(cell.chordPreview, c.chordPreview) << c.name;
        EXPECT_EQ(cell.warning, c.warning) << c.name;
        EXPECT_EQ(cell.keyName, QString::fromUtf8(c.key).toUpper()) << c.name;
        // Only a bound cell leads to details, whose status and warning must agree with the cell.
        // The chord is not compared, because details show it even when the trigger is off.
        if (cell.isBound()) {
            const std::optional<KeyGridEditorIntent> intent = editor.selectKey(QString::fromUtf8(c.key));
            ASSERT_TRUE(intent && intent->bindingDetails()) << c.name;
            EXPECT_EQ(intent->bindingDetails()->globalTriggerStatus, c.status) << c.name;
            EXPECT_EQ(intent->bindingDetails()->warning, c.warning) << c.name;
        }
    }
}

TEST(KeyGridEditorModel, SelectedIntentIsASnapshotUntilTheNextSelection)
{
    KeyGridEditor editor({ binding(QStringLiteral("k"), QStringLiteral("k"), true) });
    editor.selectKey(QStringLiteral("k"));
    // Changes the situation after k was selected. The stored intent goes on saying enabled, while
    // a newly requested cell already says unavailable.
    editor.setUnavailableGlobalKeys({ QStringLiteral("k") });

    EXPECT_EQ(editor.selectedIntent()->bindingDetails()->globalTriggerStatus,
        KeyGridGlobalTriggerStatus::enabled());
    EXPECT_EQ(editor.cell(QStringLiteral("k")).globalTriggerStatus.state,
        KeyGridGlobalTriggerStatus::State::unavailable);
    // Selecting the same key again is enough to renew the stored details.
    editor.selectKey(QStringLiteral("k"));
    EXPECT_EQ(editor.selectedIntent()->bindingDetails()->globalTriggerStatus.state,
        KeyGridGlobalTriggerStatus::State::unavailable);
}
