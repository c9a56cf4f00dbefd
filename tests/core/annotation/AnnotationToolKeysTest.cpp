/*
 * Checks how typed text and key presses are turned into annotation tools and shortcuts. Most
 * checks are tables in which a row gives an input and its expected result, where no value means
 * that the text is refused or the key is left to others. The strict reading of decimal integers is
 * tested on its own, including both ends of the 64-bit range.
 */
#include "core/annotation/AnnotationKeyboardShortcut.h"
#include "core/annotation/DecimalText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;
using Shortcut = AnnotationKeyboardShortcut;

TEST(AnnotationTool, DigitsNameToolsInToolbarOrder)
{
    struct Case {
        const char* text;
        std::optional<AnnotationTool> tool;
    };
    // The text is read as a signed number that has to be 1 to 9, so "+3" counts as 3. Spaces are
    // not trimmed, and 20 digits give no tool instead of wrapping round to some other number.
    const Case cases[] = {
        { "1", AnnotationTool::rectangle },
        { "5", AnnotationTool::freehand },
        { "9", AnnotationTool::mosaic },
        { "+3", AnnotationTool::arrow },
        { "0", std::nullopt },
        { "10", std::nullopt },
        { "a", std::nullopt },
        { "", std::nullopt },
        { " 1", std::nullopt },
        { "99999999999999999999", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AnnotationTools::tool(QString::fromLatin1(c.text)), c.tool);
    }
    EXPECT_EQ(AnnotationTools::shortcutDigit(AnnotationTool::stepNumber), 7);
    EXPECT_EQ(AnnotationTools::title(AnnotationTool::freehand), QStringLiteral("Pen"));
}

TEST(AnnotationTool, DecimalTextIsStrict)
{
    EXPECT_EQ(parseDecimalInteger(u"+2"), 2);
    EXPECT_EQ(parseDecimalInteger(u"-2"), -2);
    EXPECT_EQ(parseDecimalInteger(u"9223372036854775807"), std::numeric_limits<qint64>::max());
    // The magnitude of the minimum is one larger than the maximum, so reading it as a positive
    // qint64 and negating afterwards would overflow.
    EXPECT_EQ(parseDecimalInteger(u"-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(parseDecimalInteger(u"9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseDecimalInteger(u"99999999999999999999"), std::nullopt);
    // The last entry is an Arabic-Indic digit, which a test for digits in the whole of Unicode
    // would let through.
    for (const char16_t* refused : { u"", u"+", u"abc", u"1.5", u"1 ", u"٣" })
        EXPECT_EQ(parseDecimalInteger(refused), std::nullopt);
}

TEST(AnnotationKeyboardShortcut, KeysOfferShortcutsOrPassOn)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<Shortcut> shortcut;
    };
    // Escape works even with Alt held. The keypad modifier does not change a digit, Shift does not
    // change D, and undo needs Ctrl without Shift or Alt.
    const Case cases[] = {
        { "Escape", Qt::Key_Escape, Qt::NoModifier, Shortcut::exitSession() },
        { "Escape with Alt", Qt::Key_Escape, Qt::AltModifier, Shortcut::exitSession() },
        { "5 selects the pen", Qt::Key_5, Qt::NoModifier, Shortcut::selectTool(AnnotationTool::freehand) },
        { "keypad 9", Qt::Key_9, Qt::KeypadModifier, Shortcut::selectTool(AnnotationTool::mosaic) },
        { "0 is no tool", Qt::Key_0, Qt::NoModifier, std::nullopt },
        { "d toggles dashing", Qt::Key_D, Qt::NoModifier, Shortcut::toggleDashed() },
        { "Shift-D too", Qt::Key_D, Qt::ShiftModifier, Shortcut::toggleDashed() },
        { "Ctrl-Z undoes", Qt::Key_Z, Qt::ControlModifier, Shortcut::undo() },
        { "Ctrl-Shift-Z is the window's", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt },
        { "Ctrl-1 passes on", Qt::Key_1, Qt::ControlModifier, std::nullopt },
        { "Alt-1 passes on", Qt::Key_1, Qt::AltModifier, std::nullopt },
        { "Super-D passes on", Qt::Key_D, Qt::MetaModifier, std::nullopt },
        { "Alt-Ctrl-Z passes on", Qt::Key_Z, Qt::AltModifier | Qt::ControlModifier, std::nullopt },
        { "other letters pass on", Qt::Key_Q, Qt::NoModifier, std::nullopt },
        { "Return passes on", Qt::Key_Return, Qt::NoModifier, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shortcut::forKey(c.key, c.modifiers), c.shortcut);
    }
}
