/*
 * Checks the menu of six binding types: its captions in two languages, and that one presented
 * request gets exactly one answer. Hiding the menu leaves its empty answer to the event loop, so
 * an action triggered right after still answers with its choice. The tests therefore run events
 * after hiding and then compare the whole list of answers.
 */
#include "app/editor/BindingTypePickerMenu.h"

#include "core/l10n/L10n.h"
#include "support/EventWait.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QStringList titles(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result.append(action->text());
    return result;
}

} // namespace

TEST(BindingTypePickerMenu, OffersTheSixTypesInOrderInTheCurrentLanguage)
{
    // The temporary picker lives to the end of the full expression, long enough for titles() to
    // copy the texts.
    EXPECT_EQ(titles(*BindingTypePickerMenu().menu()),
        QStringList({ "App", "Folder", "URL", "Built-in Action", "Shell Script · Background",
            "Shell Script · Terminal" }));
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    const QStringList chinese = titles(*BindingTypePickerMenu().menu());
    // The language is shared by the whole process, so English is set again before the checks and
    // for later tests.
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(chinese.first(), QStringLiteral("应用"));
    EXPECT_EQ(chinese.size(), 6);
}

TEST(BindingTypePickerMenu, AChosenItemAnswersItsChoiceExactlyOnce)
{
    QWidget view;
    BindingTypePickerMenu picker;
    QList<std::optional<BindingEditorChoice>> received;
    picker.present(
        &view, QPoint(5, 5), [&](std::optional<BindingEditorChoice> choice) { received.append(choice); });
    // As a real pick does: the menu closes, then the item's action arrives.
    picker.menu()->hide();
    // Row 2 is the URL item, counting from zero.
    picker.menu()->actions().at(2)->trigger();
    // Gives the empty answer put off by hide() its chance to run; it must not follow the choice.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (QList<std::optional<BindingEditorChoice>> { BindingEditorChoice::url }));
}

TEST(BindingTypePickerMenu, DismissingTheMenuAnswersNothingExactlyOnce)
{
    QWidget view;
    BindingTypePickerMenu picker;
    QList<std::optional<BindingEditorChoice>> received;
    picker.present(
        &view, QPoint(5, 5), [&](std::optional<BindingEditorChoice> choice) { received.append(choice); });
    picker.menu()->hide();
    EXPECT_TRUE(received.isEmpty()); // deferred, so that a chosen item could still answer first
    processEventsUntil([&] { return !received.isEmpty(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (QList<std::optional<BindingEditorChoice>> { std::nullopt }));
}

TEST(BindingTypePickerMenu, RawValuesOutsideTheSixGiveNoChoice)
{
    EXPECT_EQ(BindingTypePickerMenu::choice(0), BindingEditorChoice::app);
    EXPECT_EQ(BindingTypePickerMenu::choice(5), BindingEditorChoice::shellTerminal);
    // Valid values run from 0 to 5, so 6 and -1 are the nearest ones outside.
    EXPECT_EQ(BindingTypePickerMenu::choice(6), std::nullopt);
    EXPECT_EQ(BindingTypePickerMenu::choice(-1), std::nullopt);
}
