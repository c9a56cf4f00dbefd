/*
 * Drives a real calculator window with synthetic key events and button clicks, then reads back its
 * board, tape, history and clipboard. Typed text is evaluated as it changes; Return commits it,
 * which adds a history entry, copies the result and lets the next line refer to it as ans. The
 * fixture builds a new window for each test, but the system clipboard and the shared receipt
 * window carry over from one test to the next.
 */
#include "app/desk/CalculatorWindow.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "support/EventWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvel;

namespace {

class CalculatorWindowTest : public ::testing::Test {
protected:
    // Events go straight to the input field, so the window need not be shown or focused. The key
    // code is 0, which leaves the text as the only thing the field can act on.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&window.input(), &press);
        }
    }
    void pressReturn()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&window.input(), &press);
    }
    void tap(const QString& title) { window.key(title)->click(); }

    // Declared before the window, whose callback reads it through this: members are built in order
    // and destroyed in reverse, so it is alive for as long as the window is.
    std::optional<double> clipboardNumber;
    CalculatorWindow window { [this] { return clipboardNumber; } };
};

TEST_F(CalculatorWindowTest, AnswersWhileTypingAndCommitsOnReturn)
{
    // Multiplication binds first, 1 + 6 = 7. Nothing is committed yet, so the tape is still empty
    // and there is nothing to copy.
    type("1+2*3");
    EXPECT_EQ(window.resultText(), "7");
    EXPECT_EQ(window.echoText(), QStringLiteral("1+2 × 3 ="));
    EXPECT_TRUE(window.isEmptyStateVisible());
    EXPECT_FALSE(window.copyAllButton().isEnabled());

    pressReturn();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "7");
    EXPECT_EQ(window.tapeText(), QStringLiteral("1+2 × 3  =  7"));
    const FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    // The one receipt window may still show an earlier test's receipt.
    EXPECT_TRUE(processEventsUntil([&] {
        return receipt.message() == QStringLiteral("Copied 7 — press Ctrl+V to paste");
    })) << receipt.message().toStdString();
    EXPECT_TRUE(window.input().text().isEmpty());
    EXPECT_EQ(window.resultText(), "7");
    EXPECT_EQ(window.echoText(), QStringLiteral("1+2 × 3 ="));
    EXPECT_FALSE(window.isEmptyStateVisible());
    EXPECT_TRUE(window.copyAllButton().isEnabled());

    // In an empty field an operator key continues from the last answer, so × becomes ans×. The
    // board repeats the unfinished text until an operand arrives, then shows 7 × 2 = 14.
    tap(QStringLiteral("×"));
    EXPECT_EQ(window.input().text(), QStringLiteral("ans×"));
    EXPECT_EQ(window.resultText(), QStringLiteral("ans×"));
    tap("2");
    EXPECT_EQ(window.resultText(), "14");
}

TEST_F(CalculatorWindowTest, KeysNeverTakeTheFocus)
{
    for (const QString& title :
        QStringList { "7", "C", QStringLiteral("＝"), QStringLiteral("⌫"), QStringLiteral("＋") })
        EXPECT_EQ(window.key(title)->focusPolicy(), Qt::NoFocus) << title.toStdString();
    tap("4");
    tap(QStringLiteral("＋"));
    tap("5");
    // Removes the 5 and leaves 4＋6. The full-width plus counts as an ordinary one, so the result
    // is 10.
    tap(QStringLiteral("⌫"));
    tap("6");
    EXPECT_EQ(window.input().text(), QStringLiteral("4＋6"));
    tap(QStringLiteral("＝"));
    EXPECT_EQ(window.history().constLast().result, "10");
    EXPECT_EQ(window.input().cursorPosition(), 0);
}

TEST_F(CalculatorWindowTest, BoardTextShrinksWithItsLength)
{
    // The size falls in steps: 11 digits give 15 pixels, 16 give 13, and the lone 0 after C is
    // back at 20.
    type("12345678901");
    EXPECT_EQ(window.resultPixelSize(), 15);
    type("23456");
    EXPECT_EQ(window.resultPixelSize(), 13);
    tap("C");
    EXPECT_EQ(window.resultText(), "0");
    EXPECT_EQ(window.resultPixelSize(), 20);
}

TEST_F(CalculatorWindowTest, CopiesTheTapeAndClearingForgetsTheAnswer)
{
    window.copyAllButton().click(); // an empty tape only beeps
    type("1+1");
    pressReturn();
    type("2*3");
    pressReturn();
    // Return has already copied a result, so a known text is set first to show that the button
    // itself writes the tape.
    QGuiApplication::clipboard()->setText("unchanged");
    window.copyAllButton().click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1+1 = 2\n2 × 3 = 6"));

    window.clearButton().click();
    EXPECT_TRUE(window.history().isEmpty());
    EXPECT_TRUE(window.isEmptyStateVisible());
    // With the history cleared, a leading + has no answer to continue from. Once the callback
    // yields 41, the same text gives 41 + 1 = 42. The C in between empties the field, or the
    // second +1 would be appended to the first.
    type("+1");
    EXPECT_EQ(window.echoText(), QString());
    clipboardNumber = 41;
    tap("C");
    type("+1");
    EXPECT_EQ(window.resultText(), "42");
}

TEST_F(CalculatorWindowTest, TheEasterEggKeepsTheCommittedValue)
{
    type("2*3");
    pressReturn();
    type(QStringLiteral("谁最帅"));
    pressReturn();
    EXPECT_EQ(window.history().constLast().result, QStringLiteral("你"));
    // The text result did not replace the number, so ans is still 6 and 6 + 1 = 7.
    type("ans+1");
    EXPECT_EQ(window.resultText(), "7");
}

TEST_F(CalculatorWindowTest, TypingALongExpressionStaysQuick)
{
    // setText enters the 10000 digits as one change; only the two keys typed after it are handled
    // one by one.
    window.input().setText(QString(10000, u'9'));
    type("+1");
    EXPECT_FALSE(window.resultText().isEmpty());
}

TEST_F(CalculatorWindowTest, TheKeypadTakesTheHistorysHeightWithinItsBoundsAndKeepsToItsBottom)
{
    // Below the window's own minimum too, to see the keypad follow a shorter history.
    window.setMinimumSize(0, 0);
    window.show();
    const auto* keypad = window.findChild<QWidget*>(QStringLiteral("calculatorKeypad"));
    const auto* history = window.findChild<QWidget*>(QStringLiteral("calculatorHistory"));
    ASSERT_TRUE(keypad && history);
    for (const int windowHeight : { 470, 500, 530, 700 }) {
        window.resize(590, windowHeight);
        QApplication::processEvents();
        // A history 340 high gives a keypad of 340 with both edges level. One of 400 gives a
        // keypad of 360, whose top then sits 40 lower while the bottoms still meet.
        const int expected = std::clamp(history->height(), 304, 360);
        EXPECT_EQ(keypad->height(), expected) << windowHeight << " high, history " << history->height();
        EXPECT_EQ(keypad->geometry().bottom(), history->geometry().bottom()) << windowHeight;
        if (history->height() <= 360) {
            EXPECT_EQ(keypad->geometry().top(), history->geometry().top()) << windowHeight;
        }
    }
    EXPECT_GT(history->height(), 360) << "the tallest window gives a history taller than the keypad";
}

} // namespace
