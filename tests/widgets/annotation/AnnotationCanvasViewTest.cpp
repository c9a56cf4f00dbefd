/*
 * Drives an annotation canvas the way a user would, with synthetic mouse and key events, and
 * checks the document, undo history and pixels that result. A local fixture puts the view in a
 * shown parent window of a size that keeps image units equal to pixels, so positions can be
 * written in canvas coordinates and converted on the way in. Events are sent synchronously, which
 * is why the document can be inspected straight after a gesture without waiting. Tests with a
 * table build a new canvas per case, so elements, tool and history do not leak from one case to
 * the next.
 */
#include "app/annotation/AnnotationCanvasView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorvel;
using Element = ScreenshotAnnotationElement;
using Kind = Element::Kind;

namespace {

// A 200 x 100 image at scale 1 in a 232 x 132 view: canvas (x, y) is at view (16 + x, 116 - y).
QPointF at(double x, double y)
{
    // Canvas y grows upward while view y grows downward, hence the subtraction: at(50, 20) is view
    // (66, 96), and at(50, 70), higher on the image, is view (66, 46).
    return { 16 + x, 116 - y };
}

// The parent is declared before the view pointer because its address is passed to the view's
// constructor. As a child widget the view is deleted by the parent's destructor, so the raw
// pointer needs no delete.
struct Canvas {
    QWidget parent;
    AnnotationCanvasView* view;
    QList<int> keysReachingParent;

    explicit Canvas(ScreenshotAnnotationDocument document = { { 200, 100 }, {} })
        : view(new AnnotationCanvasView(image(), std::move(document), &parent))
    {
        // 232 x 132 is the 200 x 100 image plus 16 on each side. Another size would break the
        // fixed mapping in at(), and with it the expected coordinates throughout the tests.
        view->setGeometry(0, 0, 232, 132);
        parent.resize(232, 132);
        parent.show();
        // EXPECT rather than ASSERT, since the ASSERT macros return from the function and cannot
        // be used in a constructor. The window has to be exposed before its pixels can be read
        // from the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
        parent.activateWindow();
    }

    static QImage image()
    {
        QImage made(200, 100, QImage::Format_RGBA8888_Premultiplied);
        made.fill(Qt::white);
        return made;
    }

    // Goes straight to the view, past the window system, and returns once the view has handled it.
    // `buttons` is the state after the event, so a release passes NoButton while a press and a
    // drag's moves pass LeftButton.
    void mouse(QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
    {
        QMouseEvent event(
            type, position, view->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    // Needs at least one point. With exactly one the loop does not run, leaving a press and a
    // release in place; otherwise the last point gets both a move and the release.
    void drag(QList<QPointF> points)
    {
        mouse(QEvent::MouseButtonPress, points.first(), Qt::LeftButton);
        for (qsizetype i = 1; i < points.size(); ++i)
            mouse(QEvent::MouseMove, points[i], Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
    }
    void click(QPointF position) { drag({ position }); }
    // Follows Qt's order of press, release, double-click, release, where the double-click event
    // stands in for the second press. The view therefore handles a full single click first, which
    // matters with tools that act on a press.
    void doubleClick(QPointF position)
    {
        click(position);
        mouse(QEvent::MouseButtonDblClick, position, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, position, Qt::NoButton);
    }

    const QList<Element>& elements() const { return view->document().elements; }
    // Numbers come in element order, not sorted, so a result such as 3, 1, 2 shows which badge got
    // which number. An element without a number counts as 0.
    QList<qint64> stepNumbers() const
    {
        QList<qint64> numbers;
        for (const Element& element : elements())
            numbers.append(element.number.value_or(0));
        return numbers;
    }
};

// The badges are 80 units apart, well beyond the 18-unit hit distance, so a click on one cannot
// also hit its neighbour.
ScreenshotAnnotationDocument threeSteps()
{
    return { { 200, 100 },
        { Element::stepNumber("A", { 20, 50 }, 1, AnnotationColor::red),
            Element::stepNumber("B", { 100, 50 }, 2, AnnotationColor::red),
            Element::stepNumber("C", { 180, 50 }, 3, AnnotationColor::red) } };
}

} // namespace

TEST(AnnotationCanvasView, DragsMakeShapesOfTheMinimumSize)
{
    struct Case {
        const char* name;
        AnnotationTool tool;
        QList<QPointF> drag;
        std::optional<AnnotationRect> rect; // of the one element made, or none made
    };
    // One short side is enough to drop a shape: 2 x 50 makes nothing, while 3 x 3 is just kept.
    // Dragging from (60, 60) to (40, 30) still gives the lower-left corner (40, 30) with a
    // positive size of 20 x 30. The raw view point (400, 10) lies outside the view, so neither the
    // move nor the release there extends the highlight beyond (80, 70).
    const Case cases[] = {
        { "click without movement", AnnotationTool::rectangle, { at(50, 50) }, std::nullopt },
        { "2 x 50", AnnotationTool::rectangle, { at(50, 20), at(52, 70) }, std::nullopt },
        { "3 x 3", AnnotationTool::rectangle, { at(50, 50), at(53, 53) }, AnnotationRect { 50, 50, 3, 3 } },
        { "up and left", AnnotationTool::ellipse, { at(60, 60), at(40, 30) },
            AnnotationRect { 40, 30, 20, 30 } },
        { "leaving the image ends at the last point inside", AnnotationTool::highlight,
            { at(50, 50), at(80, 70), QPointF(400, 10) }, AnnotationRect { 50, 50, 30, 20 } },
        { "mosaic", AnnotationTool::mosaic, { at(10, 10), at(40, 40) }, AnnotationRect { 10, 10, 30, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        canvas.view->setTool(c.tool);
        canvas.drag(c.drag);
        // Must stop the test on a mismatch, because first() below may not be called on an empty
        // list.
        ASSERT_EQ(canvas.elements().size(), c.rect ? 1 : 0);
        if (c.rect) {
            EXPECT_EQ(canvas.elements().first().rect, c.rect);
            EXPECT_EQ(canvas.elements().first().kind, AnnotationTools::elementKind(c.tool));
            EXPECT_TRUE(canvas.view->history().canUndo());
        }
    }
}

// Dash and colour are taken when an element is drawn: the switch is turned on between the two
// drags and must leave the first line as it was. A solid stroke has `dashed` unset, not false.
TEST(AnnotationCanvasView, LinesAndDashesFollowTheSwitch)
{
    Canvas canvas;
    canvas.view->setTool(AnnotationTool::line);
    canvas.drag({ at(10, 10), at(13, 10) }); // exactly 3 long
    canvas.view->setDashedStroke(true);
    canvas.view->setTool(AnnotationTool::arrow);
    canvas.view->setAnnotationColor(AnnotationColor::green);
    canvas.drag({ at(10, 10), at(60, 40) });
    ASSERT_EQ(canvas.elements().size(), 2);
    EXPECT_EQ(canvas.elements()[0].kind, Kind::line);
    EXPECT_EQ(canvas.elements()[0].dashed, std::nullopt);
    EXPECT_EQ(canvas.elements()[1].kind, Kind::arrow);
    EXPECT_EQ(canvas.elements()[1].end, (AnnotationPoint { 60, 40 }));
    EXPECT_EQ(canvas.elements()[1].dashed, true);
    EXPECT_EQ(canvas.elements()[1].color, AnnotationColor::green);
}

TEST(AnnotationCanvasView, PenStrokesKeepSpacedPointsAndDropShortOnes)
{
    Canvas canvas;
    canvas.view->setTool(AnnotationTool::freehand);
    canvas.drag({ at(10, 10), at(11, 10), at(12, 10) }); // 2 units
    EXPECT_TRUE(canvas.elements().isEmpty());
    // Spacing is measured from the last point kept. (10.5, 10) is only 0.5 from (10, 10) and is
    // skipped; (11, 10) is 1 away from (10, 10) and is kept, though it is just 0.5 from the
    // skipped point.
    canvas.drag({ at(10, 10), at(10.5, 10), at(11, 10), at(20, 10), at(30, 20) });
    ASSERT_EQ(canvas.elements().size(), 1);
    const QList<AnnotationPoint> expected { { 10, 10 }, { 11, 10 }, { 20, 10 }, { 30, 20 } };
    EXPECT_EQ(canvas.elements().first().path, expected);
}

TEST(AnnotationCanvasView, StepsAreAddedOnPressMovedByDragAndRenumberedInTheirField)
{
    Canvas canvas(threeSteps());
    canvas.view->setTool(AnnotationTool::stepNumber);

    // Pressing on an existing badge grabs it instead of adding one, and a grab that goes nowhere
    // must not leave an undo entry.
    canvas.click(at(100, 50)); // on B, without moving
    EXPECT_EQ(canvas.elements().size(), 3);
    EXPECT_FALSE(canvas.view->history().canUndo());

    canvas.drag({ at(100, 50), at(110, 60), at(120, 70) });
    EXPECT_EQ(canvas.elements()[1].point, (AnnotationPoint { 120, 70 }));
    EXPECT_EQ(canvas.view->history().undoDepth(), 1) << "one entry for the whole drag";

    // B now sits at (120, 70), about 54 units away, so this press hits no badge and adds a step
    // with the next number, 4.
    canvas.click(at(100, 20)); // empty canvas
    EXPECT_EQ(canvas.stepNumbers(), (QList<qint64> { 1, 2, 3, 4 }));

    // The first click of the pair lands on A and so adds nothing; the double-click then opens A's
    // number field.
    canvas.doubleClick(at(20, 50)); // on A
    QLineEdit* field = canvas.view->activeStepField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "1");
    QTest::keyClicks(field, "3");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(canvas.view->activeStepField());
    // Giving A the number 3 moves it to third place in the count: B and C close up from 2 and 3 to
    // 1 and 2, and the fourth step keeps its number.
    EXPECT_EQ(canvas.stepNumbers(), (QList<qint64> { 3, 1, 2, 4 }));
}

TEST(AnnotationCanvasView, StepFieldsIgnoreWhatIsNoPositiveNumber)
{
    struct Case {
        const char* typed;
        QList<qint64> numbers;
    };
    // Refused input leaves the numbering untouched. "+2" parses as 2, so A becomes 2, B moves down
    // to 1 and C stays 3. The row of twenty nines exceeds the largest 64-bit integer, which has
    // nineteen digits, and is treated like text that is no number.
    const Case cases[] = {
        { "0", { 1, 2, 3 } },
        { "-2", { 1, 2, 3 } },
        { "abc", { 1, 2, 3 } },
        { "", { 1, 2, 3 } },
        { "+2", { 2, 1, 3 } },
        { "99999999999999999999", { 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Canvas canvas(threeSteps());
        canvas.view->setTool(AnnotationTool::stepNumber);
        canvas.doubleClick(at(20, 50));
        ASSERT_TRUE(canvas.view->activeStepField());
        // The text is set rather than typed, so an input validator on the field could not filter
        // it; the commit itself has to cope with the string.
        canvas.view->activeStepField()->setText(QString::fromLatin1(c.typed));
        canvas.view->commitActiveStepField();
        EXPECT_EQ(canvas.stepNumbers(), c.numbers);
    }
}

TEST(AnnotationCanvasView, TheTopmostBadgeWithin18UnitsIsHit)
{
    ScreenshotAnnotationDocument overlapping { { 200, 100 },
        { Element::stepNumber("A", { 50, 50 }, 1, AnnotationColor::red),
            Element::stepNumber("B", { 52, 50 }, 2, AnnotationColor::red) } };
    Canvas canvas(overlapping);
    canvas.view->setTool(AnnotationTool::stepNumber);
    // (51, 50) is 1 unit from both badges, so distance cannot decide. B wins as the later element
    // in the list.
    canvas.doubleClick(at(51, 50));
    ASSERT_TRUE(canvas.view->activeStepField());
    EXPECT_EQ(canvas.view->activeStepField()->text(), "2");
    canvas.view->undoLast(); // closes the field

    Canvas single(ScreenshotAnnotationDocument { { 200, 100 }, { overlapping.elements.first() } });
    single.view->setTool(AnnotationTool::stepNumber);
    // The limit is inclusive: 68 - 50 is exactly 18 and still hits. The field is closed again
    // before the next click, which at 18.1 units misses and makes a second element.
    single.doubleClick(at(50, 68));
    EXPECT_TRUE(single.view->activeStepField()) << "18 units away";
    single.view->undoLast();
    single.click(at(50, 68.1));
    EXPECT_EQ(single.elements().size(), 2) << "18.1 units away adds a step";
}

TEST(AnnotationCanvasView, TextFieldsCommitWhatWasTyped)
{
    struct Case {
        const char* name;
        std::optional<const char*> typed; // none: left untouched
        std::optional<QString> text;
    };
    // `typed` and `text` are both optional but mean different things: no `typed` leaves the field
    // alone, so its initial "Text" is committed, while no `text` means that the commit makes no
    // element.
    const Case cases[] = {
        { "typed", "Look here", QStringLiteral("Look here") },
        { "untouched", std::nullopt, QStringLiteral("Text") },
        { "only spaces", "   ", std::nullopt },
        { "emoji and right-to-left", "✅ مرحبا", QStringLiteral("✅ مرحبا") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        canvas.view->setTool(AnnotationTool::text);
        canvas.view->setAnnotationColor(AnnotationColor::blue);
        canvas.click(at(20, 30));
        QLineEdit* field = canvas.view->activeTextField();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->selectedText(), "Text");
        // insert() replaces the selection, here the whole initial "Text", so the field ends up
        // holding only the new string.
        if (c.typed)
            field->insert(QString::fromUtf8(*c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(canvas.view->activeTextField());
        ASSERT_EQ(canvas.elements().size(), c.text ? 1 : 0);
        if (c.text) {
            const Element& text = canvas.elements().first();
            EXPECT_EQ(text.text, c.text);
            EXPECT_EQ(text.color, AnnotationColor::blue);
            // The click point is the field's lower-left corner; the field is 30 points high.
            ASSERT_TRUE(text.rect);
            EXPECT_NEAR(text.rect->x, 20, 1);
            EXPECT_NEAR(text.rect->y, 30, 1);
            EXPECT_NEAR(text.rect->height, 30, 1);
        }
    }
}

TEST(AnnotationCanvasView, TypedTextIsNeverDropped)
{
    struct Case {
        const char* name;
        std::function<void(Canvas&)> interrupt;
        bool undoReportsTrue;
    };
    // Each action arrives while a field is still open and must commit it first. Undo is the subtle
    // one: it reports true, yet the typed text remains as an element. The click case leaves a
    // second field open, so the check looks at the first element only.
    const Case cases[] = {
        { "undo", [](Canvas& c) { EXPECT_TRUE(c.view->undoLast()); }, true },
        { "redo", [](Canvas& c) { c.view->redoLast(); }, false },
        { "another tool", [](Canvas& c) { c.view->setTool(AnnotationTool::arrow); }, false },
        { "a click opening a new field", [](Canvas& c) { c.click(at(100, 60)); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        canvas.view->setTool(AnnotationTool::text);
        canvas.click(at(20, 30));
        QTest::keyClicks(canvas.view->activeTextField(), "kept");
        ASSERT_EQ(canvas.view->activeTextField()->text(), "kept");
        c.interrupt(canvas);
        ASSERT_FALSE(canvas.elements().isEmpty());
        EXPECT_EQ(canvas.elements().first().text, QStringLiteral("kept"));
    }
    // With no open field and an empty history there is nothing for undo to act on, so it reports
    // false.
    Canvas canvas;
    EXPECT_FALSE(canvas.view->undoLast()) << "nothing to undo";
}

TEST(AnnotationCanvasView, UndoAndRedoStepThroughWholeDocuments)
{
    // No tool is chosen; the view's initial tool already turns these drags into elements. The last
    // redo fails because the previous one reached the newest document.
    Canvas canvas;
    canvas.drag({ at(10, 10), at(30, 30) });
    canvas.drag({ at(40, 40), at(60, 60) });
    EXPECT_TRUE(canvas.view->undoLast());
    EXPECT_EQ(canvas.elements().size(), 1);
    EXPECT_TRUE(canvas.view->redoLast());
    EXPECT_EQ(canvas.elements().size(), 2);
    EXPECT_FALSE(canvas.view->redoLast());
}

TEST(AnnotationCanvasView, KeysGoToTheOwnerOrOnToTheParent)
{
    // Watches key presses that arrive at the parent, which happens when the view does not accept
    // them. It returns false so that the event carries on as usual.
    struct KeyRecorder : QObject {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* event) override
        {
            const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
            // QTest presses Shift and Control as keys of their own when given modifiers; without
            // this filter they would appear in the recorded list.
            if (key != 0 && key != Qt::Key_Shift && key != Qt::Key_Control)
                keys.append(key);
            return false;
        }
    };
    Canvas canvas;
    KeyRecorder parentKeys;
    canvas.parent.installEventFilter(&parentKeys);
    QList<AnnotationKeyboardShortcut> offered;
    // The return value tells the view whether the shortcut was handled. Declining only exitSession
    // makes Escape both offered here and passed on to the parent.
    canvas.view->setOnKeyboardShortcut([&offered](const AnnotationKeyboardShortcut& shortcut) {
        offered.append(shortcut);
        return shortcut.kind != AnnotationKeyboardShortcut::Kind::exitSession;
    });
    QTest::keyClick(canvas.view, Qt::Key_5);
    QTest::keyClick(canvas.view, Qt::Key_D, Qt::ShiftModifier);
    QTest::keyClick(canvas.view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(canvas.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(canvas.view, Qt::Key_Escape);
    const QList<AnnotationKeyboardShortcut> expected { AnnotationKeyboardShortcut::selectTool(
                                                           AnnotationTool::freehand),
        AnnotationKeyboardShortcut::toggleDashed(), AnnotationKeyboardShortcut::undo(),
        AnnotationKeyboardShortcut::exitSession() };
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(parentKeys.keys, (QList<int> { Qt::Key_Z, Qt::Key_Escape }))
        << "Ctrl-Shift-Z and unhandled Escape";
}

// A frame repaints only part of the view; what the window shows after each frame must still be
// what a whole repaint would show.
TEST(AnnotationCanvasView, PartialRepaintsShowWhatAWholeRepaintWould)
{
    struct Case {
        const char* name;
        AnnotationTool tool;
        QList<QPointF> moves; // pressed at the first
    };
    // Paths go out and come back, so a frame must also clear what the previous, larger shape
    // covered. The last case drags B over A and away again, which has to bring A back.
    const Case cases[] = {
        { "rectangle growing and shrinking", AnnotationTool::rectangle,
            { at(20, 20), at(120, 80), at(60, 40), at(190, 95), at(30, 30) } },
        { "highlight", AnnotationTool::highlight,
            { at(50, 50), at(50, 50), at(150, 90), at(70, 20), at(180, 60) } },
        { "pen", AnnotationTool::freehand, { at(10, 10), at(60, 80), at(120, 20), at(190, 90) } },
        { "step badge over another", AnnotationTool::stepNumber, { at(100, 50), at(20, 50), at(150, 80) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(threeSteps());
        canvas.view->setTool(c.tool);
        QScreen* screen = canvas.parent.screen();
        // Delivers the posted update request, so only the region marked dirty is painted, then
        // reads the window back from the screen. It is called once before the press to get the
        // first full paint out of the way.
        auto shown = [&] {
            QCoreApplication::sendPostedEvents(&canvas.parent, QEvent::UpdateRequest);
            return screen->grabWindow(canvas.parent.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // grab() renders the entire widget afresh, independent of dirty regions. Both images use
        // the same pixel format so that they can be compared directly.
        auto whole = [&] { return canvas.view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        (void)shown();
        canvas.mouse(QEvent::MouseButtonPress, c.moves.first(), Qt::LeftButton);
        // The first point was the press, so moves start at the second. The button is not released:
        // only frames during a drag are compared.
        for (const QPointF& move : c.moves.mid(1)) {
            canvas.mouse(QEvent::MouseMove, move, Qt::LeftButton);
            const QImage frame = shown();
            ASSERT_EQ(frame.size(), canvas.view->size());
            EXPECT_EQ(frame, whole()) << "after a move to " << move.x() << ", " << move.y();
        }
    }
}
