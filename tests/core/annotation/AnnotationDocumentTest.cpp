/*
 * Checks the annotation document, a canvas size with an ordered list of elements, and the undo
 * history that holds versions of it. Edits look elements up by id and change the list, and step
 * numbers are reassigned across all steps when one of them is changed. The history takes whole
 * documents, so callers copy the current one, edit the copy and push it. Pushing an equal document
 * changes nothing, while a different one ends the redo branch.
 */
#include "core/annotation/ScreenshotAnnotationHistory.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Element = ScreenshotAnnotationElement;

namespace {

// Sets the number after construction, because the factory raises it to at least 1 and takes no
// missing value. The renumbering cases need both raw and absent numbers.
Element step(const char* id, std::optional<qint64> number)
{
    Element made = Element::stepNumber(id, { 0, 0 }, 1, AnnotationColor::theme);
    made.number = number;
    return made;
}

// Follows list order, not number order, and skips other kinds. A step without a number still
// appears, as an empty optional.
QList<std::optional<qint64>> numbers(const ScreenshotAnnotationDocument& document)
{
    QList<std::optional<qint64>> result;
    for (const Element& element : document.elements) {
        if (element.kind == Element::Kind::stepNumber)
            result.append(element.number);
    }
    return result;
}

} // namespace

TEST(AnnotationDocument, ValuesKeepWhatTheyAreGiven)
{
    // Each side is raised to at least 1, and NaN also becomes 1. A fractional size is kept
    // unrounded.
    EXPECT_EQ(AnnotationSize::make(0, -5), (AnnotationSize { 1, 1 }));
    EXPECT_EQ(AnnotationSize::make(NAN, 1920.4), (AnnotationSize { 1, 1920.4 }));
    // A drag up or left keeps its negative extent until normalized() is called: from x 10 to 4
    // gives width -6, which turns into x 4 with width 6.
    const AnnotationRect dragged = AnnotationRect::fromCorners({ 10, 20 }, { 4, 8 });
    EXPECT_EQ(dragged, (AnnotationRect { 10, 20, -6, -12 }));
    EXPECT_EQ(dragged.normalized(), (AnnotationRect { 4, 8, 6, 12 }));
    EXPECT_EQ(Element::stepNumber("s", { 1, 2 }, -3, AnnotationColor::red).number, 1);
    // An element built without the flag is not dashed.
    EXPECT_FALSE(Element::rectangle("r", {}, AnnotationColor::red).dashed);
    EXPECT_EQ(fromStoredName<AnnotationColor>(u"amber"), AnnotationColor::amber);
    EXPECT_FALSE(fromStoredName<AnnotationColor>(u"purple"));
}

TEST(AnnotationDocument, StepNumbersCountAndRenumber)
{
    struct Case {
        const char* name;
        QList<Element> elements;
        const char* id;
        qint64 to;
        bool found;
        QList<std::optional<qint64>> expected; // in list order
    };
    const Element rectangle = Element::rectangle("R", { 0, 0, 5, 5 }, AnnotationColor::red);
    const QList<Element> abc { step("A", 1), step("B", 2), step("C", 3) };
    // The chosen step is taken out, put back at the wanted position and all steps are numbered
    // from 1. C to 1 gives the order C, A, B, read in list order as 2, 3, 1. Positions are held
    // between 1 and the number of steps, so 0 and 99 mean first and last. Gaps, duplicates and
    // missing numbers disappear on the way. An id that belongs to a rectangle returns false and
    // leaves the numbers alone.
    const Case cases[] = {
        { "C to 1", abc, "C", 1, true, { 2, 3, 1 } },
        { "C to 2", abc, "C", 2, true, { 1, 3, 2 } },
        { "A to 0", abc, "A", 0, true, { 1, 2, 3 } },
        { "B to -7", abc, "B", -7, true, { 2, 1, 3 } },
        { "A to 99", abc, "A", 99, true, { 3, 1, 2 } },
        { "gaps and duplicates", { step("A", 5), step("B", 5), step("C", 9) }, "C", 9, true, { 1, 2, 3 } },
        { "Y to 1", { rectangle, step("X", std::nullopt), step("Y", 1) }, "Y", 1, true, { 2, 1 } },
        { "X to 1", { rectangle, step("X", std::nullopt), step("Y", 1) }, "X", 1, true, { 1, 2 } },
        { "a rectangle", { rectangle, step("A", 1) }, "R", 1, false, { 1 } },
    };
    for (const Case& c : cases) {
        ScreenshotAnnotationDocument document { { 100, 100 }, c.elements };
        EXPECT_EQ(document.updateStepNumber(c.id, c.to), c.found) << c.name;
        EXPECT_EQ(numbers(document), c.expected) << c.name;
    }

    ScreenshotAnnotationDocument document;
    EXPECT_EQ(document.nextStepNumber(), 1);
    document.appendStepNumber("1", { 1, 1 }, AnnotationColor::theme);
    document.appendStepNumber("2", { 2, 2 }, AnnotationColor::theme);
    document.appendStepNumber("3", { 3, 3 }, AnnotationColor::theme);
    // Removing a step does not renumber the others, which leaves 1 and 3. The next number is the
    // count of steps plus one, here 2 + 1 = 3, and not the highest number plus one.
    document.removeElement("2");
    EXPECT_EQ(numbers(document), (QList<std::optional<qint64>> { 1, 3 }));
    EXPECT_EQ(document.nextStepNumber(), 3);
    const Element added = document.appendStepNumber("4", { 4, 4 }, AnnotationColor::blue);
    EXPECT_EQ(added.number, 3);
    EXPECT_EQ(document.elements.last(), added);
}

TEST(AnnotationDocument, EditsFindTheRightElement)
{
    // Both elements share an id on purpose, to show which lookups also consider the kind.
    ScreenshotAnnotationDocument document { { 100, 100 },
        { Element::rectangle("same", { 0, 0, 1, 1 }, AnnotationColor::red), step("same", 1) } };
    // Matches id and kind together, so the rectangle in front is passed over and gains no point.
    EXPECT_TRUE(document.moveStepNumber("same", { 9, 9 }));
    EXPECT_FALSE(document.elements.at(0).point);
    EXPECT_EQ(document.elements.at(1).point, (AnnotationPoint { 9, 9 }));
    EXPECT_FALSE(document.moveStepNumber("missing", { 1, 1 }));
    // Matches the id alone: the first element is replaced, whatever its kind, and the new one
    // takes its place in the list.
    EXPECT_TRUE(
        document.replaceElement("same", Element::line("L", { 0, 0 }, { 1, 1 }, AnnotationColor::green)));
    EXPECT_EQ(document.elements.at(0).kind, Element::Kind::line);
    // Hands back the removed element, or an empty optional once the list is empty.
    EXPECT_EQ(document.removeLastElement()->kind, Element::Kind::stepNumber);
    EXPECT_TRUE(document.removeLastElement());
    EXPECT_FALSE(document.removeLastElement());
    EXPECT_TRUE(document.elements.isEmpty());
}

TEST(AnnotationHistory, PushUndoRedo)
{
    // The starting document is the floor of the history and cannot be undone.
    ScreenshotAnnotationHistory history({ { 10, 10 }, {} });
    EXPECT_FALSE(history.undo());
    EXPECT_FALSE(history.redo());

    ScreenshotAnnotationDocument one = history.document();
    one.append(Element::rectangle("a", { 0, 0, 2, 2 }, AnnotationColor::red));
    EXPECT_TRUE(history.push(one));
    ScreenshotAnnotationDocument two = one;
    two.append(Element::rectangle("b", { 0, 0, 3, 3 }, AnnotationColor::red));
    EXPECT_TRUE(history.push(two));
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(history.document(), one);
    EXPECT_FALSE(history.push(one)); // unchanged: the redo branch stays
    EXPECT_EQ(history.redoDepth(), 1);
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(history.document(), two);
    EXPECT_EQ(history.undoDepth(), 2);
    EXPECT_TRUE(history.undo());
    // Differs from the current document in canvas size alone, which is enough to count as a change
    // and to drop the redo entry left by the undo.
    ScreenshotAnnotationDocument other = one;
    other.canvasSize = { 20, 20 };
    EXPECT_TRUE(history.push(other));
    EXPECT_FALSE(history.canRedo());
}
