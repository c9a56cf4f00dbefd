/*
 * Drives the sheet that asks for a list of URLs and checks the one answer it gives for each
 * presentation. A test presents the sheet over a window, types into its text view, then binds,
 * cancels or deletes the window. The answer is an optional string: the text as typed when bound,
 * nothing when cancelled or when there is no window. Most tests collect answers in a recorder, so
 * that a missing or repeated answer shows up in the count.
 */
#include "app/editor/URLListEntrySheet.h"

#include "core/l10n/L10n.h"
#include "support/ScreenshotPath.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Keeps every answer in the order received. The completion points back to this object, so it must
// still exist when the sheet answers.
struct Answers {
    QList<std::optional<QString>> received;
    URLListEntrySheet::Completion completion()
    {
        return [this](std::optional<QString> text) { received.append(text); };
    }
};

void pressKeyDown(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Return carries a carriage return as its text, as a typed one does; any other key is sent
    // without text. No release follows.
    QKeyEvent down(
        QEvent::KeyPress, key, modifiers, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(target, &down);
}

} // namespace

TEST(URLListEntrySheet, TheBodyNamesTheKeyUpperCasedAndTheTextStartsEmpty)
{
    QWidget window;
    URLListEntrySheet sheet;
    Answers answers;
    // Text put in before present() shows that presenting clears what an earlier use left behind.
    sheet.textView()->setPlainText(QStringLiteral("left over"));
    sheet.present(&window, QStringLiteral("a"), answers.completion());
    EXPECT_EQ(sheet.bodyLabel()->text(),
        QStringLiteral("Add one or more URLs to A, one per line. Multiple URLs open together."));
    EXPECT_EQ(sheet.titleLabel()->text(), QStringLiteral("Bind URLs"));
    EXPECT_TRUE(sheet.textView()->toPlainText().isEmpty());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_GE(sheet.width(), 360);
    EXPECT_GE(sheet.height(), 270);
    // Locals go in reverse order, so the recorder is destroyed before the sheet. Cancelling
    // answers while the recorder still exists.
    sheet.cancel();
}

TEST(URLListEntrySheet, ADoubleTapIsNamedByItsLinuxKeyAndSideInBothLanguages)
{
    // The stored key names differ from the names shown: option reads Alt, command reads Ctrl and
    // control reads Super. The side follows in brackets, so "commandRight" becomes "Ctrl(Right
    // side)".
    const struct {
        const char* key;
        ResolvedAppLanguage language;
        const char* body;
    } cases[] = {
        { "optionLeft", ResolvedAppLanguage::english,
            "Add one or more URLs to Alt(Left side), one per line. Multiple URLs open together." },
        { "commandRight", ResolvedAppLanguage::english,
            "Add one or more URLs to Ctrl(Right side), one per line. Multiple URLs open together." },
        { "optionLeft", ResolvedAppLanguage::simplifiedChinese,
            "为 Alt(左侧) 添加一个或多个网址，每行一个。多个网址会一起打开。" },
        { "controlRight", ResolvedAppLanguage::simplifiedChinese,
            "为 Super(右侧) 添加一个或多个网址，每行一个。多个网址会一起打开。" },
    };
    for (const auto& c : cases) {
        // The language is set before the sheet is built and presented, so its texts come out in
        // that language.
        L10n::setCurrent(c.language);
        QWidget window;
        URLListEntrySheet sheet;
        sheet.present(&window, QString::fromLatin1(c.key), [](std::optional<QString>) {});
        EXPECT_EQ(sheet.bodyLabel()->text(), QString::fromUtf8(c.body)) << c.key;
        // One key occurs in both languages, so the file name needs the language number as well as
        // the key.
        EXPECT_TRUE(sheet.grab().save(
            screenshotPath(QStringLiteral("url-sheet-%1-%2")
                               .arg(QLatin1StringView(c.key), QString::number(int(c.language))))));
        sheet.cancel();
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST(URLListEntrySheet, BindAnswersTheTextExactlyAsTypedAndOnlyOnce)
{
    // Leading spaces, a blank line, a tab and a final newline are all included, so any trimming or
    // tidying by the sheet would fail the comparison.
    const QString typed
        = QStringLiteral("  example.org \n\n\tmailto:me@example.org\nftp://example.org/a  \n");
    QWidget window;
    URLListEntrySheet sheet;
    Answers answers;
    sheet.present(&window, QStringLiteral("q"), answers.completion());
    sheet.textView()->setPlainText(typed);
    sheet.bindButton()->click();
    // The second click and the cancel come after the answer was given and must not add another.
    sheet.bindButton()->click();
    sheet.cancel();
    ASSERT_EQ(answers.received.size(), 1);
    EXPECT_EQ(answers.received[0], typed);
    EXPECT_FALSE(sheet.isVisible());
}

TEST(URLListEntrySheet, AnEmptyTextIsAnAnswerNotNothing)
{
    QWidget window;
    URLListEntrySheet sheet;
    Answers answers;
    sheet.present(&window, QStringLiteral("q"), answers.completion());
    sheet.confirmBinding();
    ASSERT_EQ(answers.received.size(), 1);
    // This compares with an empty string held in the optional; a cancelled sheet's empty optional
    // would not be equal to it.
    EXPECT_EQ(answers.received[0], QString());
}

TEST(URLListEntrySheet, ReturnStartsALineCtrlReturnBindsEscapeCancels)
{
    QWidget window;
    {
        URLListEntrySheet sheet;
        Answers answers;
        sheet.present(&window, QStringLiteral("q"), answers.completion());
        sheet.textView()->setPlainText(QStringLiteral("one"));
        // Setting the text leaves the cursor at the start, where Return would put the new line
        // before "one".
        sheet.textView()->moveCursor(QTextCursor::End);
        pressKeyDown(sheet.textView(), Qt::Key_Return);
        EXPECT_TRUE(answers.received.isEmpty());
        EXPECT_EQ(sheet.textView()->toPlainText(), QStringLiteral("one\n"));
        // The chord binds without adding a line of its own, so the answer keeps the single newline
        // typed before.
        pressKeyDown(sheet.textView(), Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(answers.received.size(), 1);
        EXPECT_EQ(answers.received[0], QStringLiteral("one\n"));
    }
    {
        // With the focus moved to a button, the chord still binds what was typed.
        URLListEntrySheet sheet;
        Answers answers;
        sheet.present(&window, QStringLiteral("q"), answers.completion());
        sheet.textView()->setPlainText(QStringLiteral("example.org"));
        // Enter on the number pad is a different key code from Return and carries the keypad
        // modifier, so the chord has to accept both.
        pressKeyDown(sheet.cancelButton(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        ASSERT_EQ(answers.received.size(), 1);
        EXPECT_EQ(answers.received[0], QStringLiteral("example.org"));
    }
    {
        URLListEntrySheet sheet;
        Answers answers;
        sheet.present(&window, QStringLiteral("q"), answers.completion());
        sheet.textView()->setPlainText(QStringLiteral("typed"));
        pressKeyDown(sheet.textView(), Qt::Key_Escape);
        ASSERT_EQ(answers.received.size(), 1);
        EXPECT_EQ(answers.received[0], std::nullopt);
    }
}

TEST(URLListEntrySheet, WithoutAWindowOrWithTheWindowGoneTheAnswerIsNothing)
{
    {
        URLListEntrySheet sheet;
        Answers answers;
        // With no window to attach to, the answer comes before present() returns.
        sheet.present(nullptr, QStringLiteral("q"), answers.completion());
        ASSERT_EQ(answers.received.size(), 1);
        EXPECT_EQ(answers.received[0], std::nullopt);
    }
    Answers answers;
    auto* window = new QWidget;
    // Made on the heap because deleting the window deletes the sheet too; a local sheet would be
    // destroyed twice. The guarded pointer turns null when that happens.
    QPointer<URLListEntrySheet> sheet = new URLListEntrySheet;
    sheet->present(window, QStringLiteral("q"), answers.completion());
    delete window; // the sheet goes with its window
    EXPECT_TRUE(sheet.isNull());
    ASSERT_EQ(answers.received.size(), 1);
    EXPECT_EQ(answers.received[0], std::nullopt);
}

TEST(URLListEntrySheet, TenThousandPastedLinesComeBackWhole)
{
    QStringList lines;
    // Both markers take the same number, so index 7 gives host7 and q=7 and each line is
    // different.
    for (int index = 0; index < 10000; ++index)
        lines.append(QStringLiteral("https://host%1.example.org/path?q=%1").arg(index));
    const QString pasted = lines.join(u'\n');
    QWidget window;
    URLListEntrySheet sheet;
    Answers answers;
    sheet.present(&window, QStringLiteral("q"), answers.completion());
    sheet.textView()->setPlainText(pasted);
    sheet.confirmBinding();
    ASSERT_EQ(answers.received.size(), 1);
    EXPECT_EQ(answers.received[0], pasted);
}
