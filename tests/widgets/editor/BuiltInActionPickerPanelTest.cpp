/*
 * Checks the panel that lists built-in actions under section headers, from filtering and selecting
 * to its one answer. Presented shows a panel over an owner window with a small sample catalogue
 * and records each answer as an action id, or nullopt for a cancel. Row numbers count the headers
 * too: in the unfiltered sample, rows 0 and 3 are headers and 1, 2, 4 and 5 are actions. A
 * selected action enables the bind button, changing the search text clears the selection, and once
 * answered the panel hides and stays silent.
 */
#include "app/editor/BuiltInActionPickerPanel.h"

#include "PickerEvents.h"
#include "app/editor/PickerList.h"
#include "core/panel/ActionCatalogMenuPresentation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace pickertest;

namespace {

// The title serves both as the descriptor's own and as the display title, which is the text the
// search looks at.
ActionCatalogMenuItemPresentation item(const char* id, const char* title, bool enabled = true)
{
    BuiltInActionDescriptor descriptor;
    descriptor.id = QString::fromUtf8(id);
    descriptor.title = QString::fromUtf8(title);
    ActionCatalogEntry entry;
    entry.descriptor = descriptor;
    return { entry, descriptor.title, ActionCatalogMenuPresentation::transientBinding(descriptor), enabled };
}

QList<ActionCatalogMenuSectionPresentation> sampleSections()
{
    // Pick Color is disabled and gets no row, so two headers and four enabled actions make six
    // rows.
    return {
        { ActionCatalogCategory::capture, QStringLiteral("Capture & Recording"),
            { item("captureScreenRegion", "Screenshot"), item("pickColor", "Pick Color", false),
                item("startScreenRecording", "Record Screen") } },
        { ActionCatalogCategory::tools, QStringLiteral("Tools"),
            { item("openCalculator", "Calculator"), item("openCalendar", "Calendar") } },
    };
}

// A presented picker and what it answered.
struct Presented {
    // Declared before the picker, so the covered window outlives the panel shown over it.
    QWidget owner;
    BuiltInActionPickerPanel picker;
    QList<std::optional<QString>> answers; // the chosen action ids, in order

    explicit Presented(QList<ActionCatalogMenuSectionPresentation> sections = sampleSections())
        : picker(std::move(sections))
    {
        owner.resize(720, 488);
        owner.show();
        // Only the id is kept from the chosen descriptor, so the answers can be compared as plain
        // strings.
        picker.present(&owner, [this](std::optional<BuiltInActionDescriptor> chosen) {
            answers.append(chosen ? std::optional<QString>(chosen->id) : std::nullopt);
        });
    }

    void type(const QString& text) { picker.searchField()->setText(text); }
};

const QStringList allRows { "Capture & Recording", "Screenshot", "Record Screen", "Tools", "Calculator",
    "Calendar" };

} // namespace

TEST(BuiltInActionPickerPanel, ListsEnabledActionsUnderTheirSectionHeaders)
{
    Presented presented;
    PickerList* list = presented.picker.list();
    EXPECT_EQ(rowTexts(list), allRows);
    EXPECT_TRUE(list->isSectionRow(0));
    EXPECT_TRUE(list->isSectionRow(3));
    EXPECT_FALSE(list->isSectionRow(1));
    // A header has no action behind it, and row 6 is one past the end; both give nullopt instead
    // of a failure.
    EXPECT_EQ(presented.picker.descriptor(0), std::nullopt);
    EXPECT_EQ(presented.picker.descriptor(4)->id, QStringLiteral("openCalculator"));
    EXPECT_EQ(presented.picker.descriptor(6), std::nullopt);
    EXPECT_EQ(presented.picker.size(), QSize(380, 520));
    EXPECT_FALSE(presented.picker.bindButton()->isEnabled());
}

TEST(BuiltInActionPickerPanel, FiltersByDisplayTitleKeepingOnlyHeadersWithMatches)
{
    struct Case {
        const char* query;
        QStringList rows;
    };
    // A query of white space only counts as none. Letter case is ignored and a match may sit
    // anywhere in the title: "screen" finds both Screenshot and Record Screen. A section with no
    // match loses its header too.
    const Case cases[] = {
        { " \n\t ", allRows },
        { "CAL", { "Tools", "Calculator", "Calendar" } },
        { "screen", { "Capture & Recording", "Screenshot", "Record Screen" } },
        { "pick", {} }, // matches only a disabled action
        { "openCalculator", {} }, // the id is not searched
        { "zzz", {} },
    };
    // One panel serves all the queries, so each filter must also bring back rows that the one
    // before had hidden.
    Presented presented;
    for (const Case& c : cases) {
        presented.type(QString::fromUtf8(c.query));
        EXPECT_EQ(rowTexts(presented.picker.list()), c.rows) << c.query;
        EXPECT_FALSE(presented.picker.bindButton()->isEnabled()) << c.query;
    }
}

TEST(BuiltInActionPickerPanel, HeadersCannotBeSelectedAndTypingClearsTheSelection)
{
    Presented presented;
    PickerList* list = presented.picker.list();
    clickRow(list, 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(presented.picker.bindButton()->isEnabled());

    clickRow(list, 2);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(), QStringLiteral("Record Screen"));
    EXPECT_TRUE(presented.picker.bindButton()->isEnabled());

    // "Record Screen" itself contains a c and stays in the list, yet its selection goes: any
    // change of the text clears it.
    presented.type(QStringLiteral("c"));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(presented.picker.bindButton()->isEnabled());
}

TEST(BuiltInActionPickerPanel, ArrowKeysStepOverHeadersAndReturnBindsTheSelectedAction)
{
    Presented presented;
    QLineEdit* search = presented.picker.searchField();
    press(search, Qt::Key_Return);
    EXPECT_TRUE(presented.answers.isEmpty()) << "nothing selected";

    // With nothing selected, Down lands on row 1, past the header at row 0. The next two go to row
    // 2 and then to row 4, over the header at row 3; Up returns from 4 to 2.
    press(search, Qt::Key_Down);
    EXPECT_EQ(presented.picker.list()->currentItem()->text(), QStringLiteral("Screenshot"));
    press(search, Qt::Key_Down);
    press(search, Qt::Key_Down); // over the Tools header
    EXPECT_EQ(presented.picker.list()->currentItem()->text(), QStringLiteral("Calculator"));
    press(search, Qt::Key_Up);
    EXPECT_EQ(presented.picker.list()->currentItem()->text(), QStringLiteral("Record Screen"));

    // The list itself steps over headers too.
    press(presented.picker.list(), Qt::Key_Down);
    EXPECT_EQ(presented.picker.list()->currentItem()->text(), QStringLiteral("Calculator"));
    press(presented.picker.list(), Qt::Key_Up);
    EXPECT_EQ(presented.picker.list()->currentItem()->text(), QStringLiteral("Record Screen"));

    // Return is pressed in the search field but binds the list's current row, here row 2.
    press(search, Qt::Key_Return);
    EXPECT_EQ(presented.answers, QList<std::optional<QString>>({ QStringLiteral("startScreenRecording") }));
    EXPECT_FALSE(presented.picker.isVisible());
    presented.picker.bindButton()->click(); // a second confirmation answers nothing more
    EXPECT_EQ(presented.answers.size(), 1);
}

TEST(BuiltInActionPickerPanel, DoubleClickAnswersAnActionAtOnceButNotAHeader)
{
    Presented presented;
    // Row 3 is the Tools header, so the double click must pass without an answer; row 5 below is
    // Calendar.
    doubleClickRow(presented.picker.list(), 3);
    EXPECT_TRUE(presented.answers.isEmpty());
    doubleClickRow(presented.picker.list(), 5);
    EXPECT_EQ(presented.answers, QList<std::optional<QString>>({ QStringLiteral("openCalendar") }));
}

TEST(BuiltInActionPickerPanel, EscapeCancelAndTheCloseButtonAnswerNothingOnce)
{
    const std::function<void(Presented&)> cancellations[] = {
        [](Presented& p) { press(p.picker.searchField(), Qt::Key_Escape); },
        [](Presented& p) { p.picker.cancelButton()->click(); },
        [](Presented& p) { p.picker.close(); },
    };
    for (const auto& cancel : cancellations) {
        Presented presented;
        // An action is selected first, so the empty answer shows that cancelling ignores the
        // selection.
        clickRow(presented.picker.list(), 1);
        cancel(presented);
        // The second cancel meets a panel that has already answered and must add nothing to the
        // list.
        cancel(presented);
        EXPECT_EQ(presented.answers, QList<std::optional<QString>>({ std::nullopt }));
        EXPECT_FALSE(presented.picker.isVisible());
    }
}

TEST(BuiltInActionPickerPanel, PresentingAgainDropsTheEarlierCompletionUncalled)
{
    Presented presented;
    QList<QString> second;
    // The new completion replaces the old one, which is not even told of a cancel; its list stays
    // empty while the choice goes to the new one.
    presented.picker.present(&presented.owner, [&](std::optional<BuiltInActionDescriptor> chosen) {
        second.append(chosen ? chosen->id : QStringLiteral("none"));
    });
    doubleClickRow(presented.picker.list(), 1);
    EXPECT_TRUE(presented.answers.isEmpty());
    EXPECT_EQ(second, QList<QString>({ QStringLiteral("captureScreenRegion") }));
}

TEST(BuiltInActionPickerPanel, BlocksOnlyTheWindowItCovers)
{
    Presented presented;
    EXPECT_EQ(presented.picker.windowModality(), Qt::WindowModal);
    // The covered window is known to the panel without being its parent, so deleting that window
    // does not delete the panel as a child.
    EXPECT_EQ(presented.picker.parentSheetWindow(), &presented.owner);
    EXPECT_EQ(presented.picker.parentWidget(), nullptr) << "the covered window must not own the picker";
    // The transient parent tells the window system which window the panel belongs to, a link that
    // a missing parent widget would otherwise leave out.
    EXPECT_EQ(presented.picker.windowHandle()->transientParent(), presented.owner.windowHandle());
}

TEST(BuiltInActionPickerPanel, AnEmptyCatalogueShowsAnEmptyList)
{
    Presented presented(QList<ActionCatalogMenuSectionPresentation> {});
    EXPECT_EQ(presented.picker.list()->count(), 0);
    // With no rows there is nothing to step to or bind, so neither key may answer.
    press(presented.picker.searchField(), Qt::Key_Down);
    press(presented.picker.searchField(), Qt::Key_Return);
    EXPECT_TRUE(presented.answers.isEmpty());
}

TEST(BuiltInActionPickerPanel, ShowsTheRealCatalogueForTheBindingPicker)
{
    const auto sections = ActionCatalogMenuPresentation::sections(
        ActionCatalogSurface::bindingPicker, {}, false, ResolvedAppLanguage::english);
    BuiltInActionPickerPanel picker(sections);
    // Each section takes one row for its header and one for each item. The sum counts every item,
    // so it matches only if these sections hold no disabled one, which would get no row.
    qsizetype expected = 0;
    for (const auto& section : sections)
        expected += 1 + section.items.size();
    EXPECT_EQ(picker.list()->count(), expected);
}
