/*
 * Exercises a prompt that asks for a group name and reports through a callback: an engaged
 * optional for OK, even when the text is empty, and an empty optional for cancel or a lost window.
 * The prompt opens from the event loop, so each test has to let events run before it can find it.
 * Answers are collected in a list rather than a single value, which also reveals a second or
 * unwanted answer.
 */
#include "app/editor/AppGroupNamePrompt.h"

#include "support/EventWait.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct PromptFixture {
    QWidget window;
    QList<std::optional<QString>> received;

    AppGroupNamePrompt* present(const QStringList& names)
    {
        AppGroupNamePrompt::present(
            &window, names, [this](std::optional<QString> name) { received.append(name); });
        // It opens on the next turn of the event loop, never inside the caller.
        EXPECT_EQ(window.findChild<AppGroupNamePrompt*>(), nullptr);
        // The wait can end without a prompt, in which case null is returned; callers therefore
        // assert on the pointer before using it.
        processEventsUntil([this] { return window.findChild<AppGroupNamePrompt*>() != nullptr; });
        return window.findChild<AppGroupNamePrompt*>();
    }
};

} // namespace

TEST(AppGroupNamePrompt, SuggestsTheMemberNamesJoinedAndAnswersTheFieldAsTyped)
{
    PromptFixture f;
    AppGroupNamePrompt* prompt = f.present({ QStringLiteral("Safari"), QStringLiteral("Mail") });
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->nameField()->text(), QStringLiteral("Safari + Mail"));
    EXPECT_EQ(prompt->nameField()->size(), QSize(240, 24));
    EXPECT_TRUE(prompt->okButton()->isDefault());
    // The spaces at both ends must come back untouched, so any trimming is left to the receiver.
    prompt->nameField()->setText(QStringLiteral("  Writing "));
    prompt->okButton()->click();
    EXPECT_EQ(f.received, (QList<std::optional<QString>> { QStringLiteral("  Writing ") }));
}

TEST(AppGroupNamePrompt, TypingReplacesTheSelectedSuggestion)
{
    PromptFixture f;
    AppGroupNamePrompt* prompt
        = f.present({ QStringLiteral("github.com"), QStringLiteral("news.ycombinator.com") });
    ASSERT_NE(prompt, nullptr);
    QLineEdit* field = prompt->nameField();
    EXPECT_EQ(field->selectedText(), QStringLiteral("github.com + news.ycombinator.com"));
    EXPECT_EQ(field->cursorPosition(), 0); // the beginning stays in view
    // The whole suggestion is selected, so D replaces it, and e and v then follow it to make Dev.
    for (const char* key : { "D", "e", "v" }) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(key));
        QCoreApplication::sendEvent(field, &press);
    }
    prompt->okButton()->click();
    EXPECT_EQ(f.received, (QList<std::optional<QString>> { QStringLiteral("Dev") }));
}

TEST(AppGroupNamePrompt, AClearedFieldIsStillAnAnswerAndCancelIsNothing)
{
    {
        PromptFixture f;
        AppGroupNamePrompt* prompt = f.present({ QStringLiteral("a.org"), QStringLiteral("b.org") });
        ASSERT_NE(prompt, nullptr);
        prompt->nameField()->clear();
        prompt->okButton()->click();
        // An empty string inside the optional differs from std::nullopt: the user confirmed, but
        // with no name.
        EXPECT_EQ(f.received, (QList<std::optional<QString>> { QString() }));
    }
    {
        PromptFixture f;
        // QPointer turns null when the prompt is deleted, so the test can watch for that without
        // touching a dead object.
        QPointer<AppGroupNamePrompt> prompt = f.present({ QStringLiteral("a.org"), QStringLiteral("b.org") });
        ASSERT_NE(prompt, nullptr);
        prompt->cancelButton()->click();
        EXPECT_EQ(f.received, (QList<std::optional<QString>> { std::nullopt }));
        processEventsUntil([&] { return prompt.isNull(); });
        EXPECT_TRUE(prompt.isNull()); // it goes away after answering
    }
}

TEST(AppGroupNamePrompt, AWindowGoneBeforeThePromptOpensAnswersNothing)
{
    // Lives outside the window, because the callback still runs although the window is deleted
    // before the event loop gets a turn.
    QList<std::optional<QString>> received;
    auto* window = new QWidget;
    AppGroupNamePrompt::present(
        window, { QStringLiteral("x") }, [&](std::optional<QString> name) { received.append(name); });
    delete window;
    processEventsUntil([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, (QList<std::optional<QString>> { std::nullopt }));
}
