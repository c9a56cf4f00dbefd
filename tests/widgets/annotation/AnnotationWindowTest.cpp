/*
 * Drives a real AnnotationWindow with synthetic mouse and key events and checks what a user or the
 * rest of the program would notice. The Editor fixture stands in for the collaborators: it holds
 * the preferences, collects alerts, plays the clipboard and counts signals. A test usually acts on
 * the canvas or toolbar, then reads the document, the status text and those records. Copy by
 * button and drags can be checked at once, but a shortcut or a save finishes later and has to be
 * waited for. Document coordinates count y upward from the lower edge while widgets count it
 * downward, so tests flip y between them. Style, palette and language are application-wide state
 * that the render tests set for themselves.
 */
#include "app/annotation/AnnotationWindow.h"
#include "app/annotation/AnnotationCanvasView.h"
#include "app/annotation/AnnotationToolbar.h"
#include "app/views/ProductAppearance.h"
#include "core/annotation/AnnotationColorPreference.h"
#include "core/annotation/AnnotationPainter.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/annotation/ScreenshotExportOptionsDefaults.h"
#include "core/settings/PreferenceStore.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"
#include "support/ScreenshotPath.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quorvel;
using Element = ScreenshotAnnotationElement;

namespace {

// The size can shrink to 1 x 1, which one test uses; the value below then stays at 150.
QImage photo(int width = 300, int height = 200)
{
    // Fine stripes over a gradient, so that pixelation shows.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division groups pixels into cells of 3 x 3, and neighbouring cells differ in
            // parity. At (4, 1) it is 1 + 0 = 1, so the low-saturation colour is not used; at (4,
            // 4) it is 1 + 1 = 2, so it is.
            const bool stripe = (x / 3 + y / 3) % 2 == 0;
            // The hue wraps at 360 because fromHsv accepts 0 to 359. The value rises from 150 at
            // the left edge to 249 at x = 299 of 300.
            image.setPixelColor(
                x, y, QColor::fromHsv((x + y) % 360, stripe ? 60 : 140, 150 + (x * 100 / width)));
        }
    }
    return image;
}

// One element of every tool's kind over a 300 x 200 canvas.
ScreenshotAnnotationDocument everyTool()
{
    const AnnotationColor red = AnnotationColor::red;
    // Built anew on every call, so a test can compare a window's document with a second call by
    // value. Ids are distinct, including the two step numbers, and y counts upward from the lower
    // edge.
    return { { 300, 200 },
        { Element::rectangle("1", { 10, 120, 80, 60 }, AnnotationColor::theme),
            Element::ellipse("2", { 110, 130, 70, 50 }, AnnotationColor::blue, true),
            Element::arrow("3", { 200, 180 }, { 280, 120 }, red),
            Element::line("4", { 10, 100 }, { 120, 90 }, AnnotationColor::green, true),
            Element::freehand(
                "5", { { 140, 80 }, { 160, 100 }, { 180, 85 }, { 200, 105 } }, AnnotationColor::amber),
            Element::textBox("6", { 20, 20, 140, 30 }, QStringLiteral("Look here 看这里"), red),
            Element::stepNumber("7", { 230, 60 }, 1, red), Element::stepNumber("7b", { 270, 60 }, 2, red),
            Element::highlight("8", { 180, 10, 110, 40 }, AnnotationColor::theme),
            Element::mosaic("9", { 20, 55, 60, 30 }, AnnotationColor::theme) } };
}

// Keeps what would be written, to see which keys are stored.
struct RecordingPreferences : PreferenceStore {
    // Replaced by each persist, so this is the last set of values handed over and not a history.
    QJsonObject written;
    void persist(const QJsonObject& values) override { written = values; }
};

// Owns one window and everything that window calls back into. The lambdas in open capture this, so
// an Editor has to stay where it was constructed. The window is declared after the preferences and
// the records, and members are destroyed in reverse order, so those outlive it.
struct Editor {
    RecordingPreferences preferences;
    QList<QByteArray> copied;
    // Turned off to play a clipboard that refuses: the PNG is still recorded in copied, but
    // copyTaken is not called.
    bool clipboardTakesCopies = true;
    QStringList alerts;
    int focusReturns = 0;
    std::unique_ptr<AnnotationWindow> window;
    std::unique_ptr<QSignalSpy> committed;

    explicit Editor(
        std::optional<ScreenshotAnnotationDocument> document = std::nullopt, QImage image = photo())
    {
        open(std::move(document), std::move(image));
    }

    // Can be called again to play a later editing session. Preferences, copied, alerts and
    // focusReturns carry over, while the committed spy is replaced and counts from zero.
    void open(std::optional<ScreenshotAnnotationDocument> document = std::nullopt, QImage image = photo())
    {
        // The new window is constructed before the assignment destroys the previous one, so for a
        // moment both exist and share the preferences.
        window = std::make_unique<AnnotationWindow>(std::move(image), std::move(document),
            AnnotationWindow::Collaborators {
                .preferences = &preferences,
                .alert = [this](const QString& message,
                             const QString& informative) { alerts.append(message + " / " + informative); },
            });
        // With the window as context object, the connection ends together with it, and a reopened
        // editor does not count signals twice.
        QObject::connect(
            window.get(), &AnnotationWindow::pngCopyRequested, window.get(), [this](const QByteArray& png) {
                copied.append(png);
                // Answering inside the signal handler makes a copy by button complete before click
                // returns, which lets tests check its outcome on the next line.
                if (clipboardTakesCopies)
                    window->copyTaken();
            });
        QObject::connect(
            window.get(), &AnnotationWindow::focusRestoreRequested, window.get(), [this] { ++focusReturns; });
        committed = std::make_unique<QSignalSpy>(window.get(), &AnnotationWindow::annotationsCommitted);
        // The spy and both connections are in place before the window is shown, so signals sent
        // while it appears would be recorded too.
        window->present();
        // Key tests need an active window, so a failure here explains later ones.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    AnnotationCanvasView& canvas() { return window->canvas(); }
    AnnotationToolbar& toolbar() { return window->toolbar(); }
    QString status() { return toolbar().status(); }

    // A drag in view coordinates of the canvas.
    void drag(QPointF from, QPointF to)
    {
        // sendEvent delivers synchronously, so the canvas has handled each event before the next
        // is sent. Buttons is the state after the event, hence none on release.
        auto send = [this](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, canvas().mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(&canvas(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // A drag whose two points are equal serves as a click; this move is still sent, with no
        // distance.
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    QPointF centre() { return QRectF(canvas().rect()).center(); }
};

QSize pngSize(const QByteArray& png)
{
    // Data that is not a readable PNG gives a null image of size 0 x 0, so a size comparison fails
    // instead of crashing.
    return QImage::fromData(png, "PNG").size();
}

} // namespace

TEST(AnnotationWindow, OpensEmptyAtTheImageSizeOrWithALibraryDocument)
{
    Editor fresh;
    EXPECT_EQ(fresh.canvas().document().canvasSize, (AnnotationSize { 300, 200 }));
    EXPECT_TRUE(fresh.canvas().document().elements.isEmpty());
    EXPECT_EQ(fresh.window->windowTitle(), QStringLiteral("Annotate Screenshot"));
    EXPECT_EQ(fresh.window->size(), QSize(1200, 620));
    EXPECT_EQ(fresh.toolbar().height(), AnnotationToolbar::barHeight);

    Editor resumed(everyTool());
    EXPECT_EQ(resumed.canvas().document(), everyTool());
    // Loading a document must not count as an edit, or the first undo would take the user's
    // earlier work away.
    EXPECT_FALSE(resumed.canvas().history().canUndo());
}

TEST(AnnotationWindow, CopyPutsTheAnnotatedPictureOnTheClipboardAndCommits)
{
    Editor editor;
    editor.drag(editor.centre(), editor.centre() + QPointF(80, 60));
    editor.toolbar().copyButton()->click();
    // ASSERT stops the test here, because first() on an empty list below would be invalid.
    ASSERT_EQ(editor.copied.size(), 1);
    EXPECT_EQ(pngSize(editor.copied.first()), QSize(300, 200));
    EXPECT_EQ(editor.status(), QStringLiteral("Copied"));
    ASSERT_EQ(editor.committed->size(), 1);
    EXPECT_EQ(editor.committed->first().first().value<ScreenshotAnnotationDocument>().elements.size(), 1);
    EXPECT_EQ(editor.focusReturns, 1);
    EXPECT_TRUE(editor.window->isVisible()) << "the window stays open";

    editor.toolbar().shadowButton()->click();
    editor.toolbar().copyButton()->click();
    // The picture grows by 56 pixels both ways: 300 + 56 = 356 and 200 + 56 = 256.
    EXPECT_EQ(pngSize(editor.copied.last()), QSize(356, 256)) << "the shadow's margin";
    // The document has not changed since the first copy, yet a successful copy commits again.
    EXPECT_EQ(editor.committed->size(), 2);

    // A copy the clipboard refused is neither said nor committed, and keeps the keyboard.
    editor.clipboardTakesCopies = false;
    // Cleared first, since the text left by the previous copy would hide whether this one sets
    // any.
    editor.toolbar().setStatus(QString());
    editor.toolbar().copyButton()->click();
    // The third entry shows that the copy was requested; the counts below stay at those of the two
    // accepted copies.
    EXPECT_EQ(editor.copied.size(), 3);
    EXPECT_EQ(editor.status(), QString());
    EXPECT_EQ(editor.committed->size(), 2);
    EXPECT_EQ(editor.focusReturns, 2);
}

TEST(AnnotationWindow, CopyWhileTypingIncludesTheTypedText)
{
    Editor editor;
    editor.canvas().setTool(AnnotationTool::text);
    // Pressing and releasing at one point with the text tool opens the field there.
    editor.drag(editor.centre(), editor.centre());
    QLineEdit* field = editor.canvas().activeTextField();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "typed");
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier); // the window's Copy, not the field's
    // A shortcut clicks its button as the user would see it: a moment later.
    EXPECT_TRUE(processEventsUntil([&] { return !editor.copied.isEmpty(); }));
    ASSERT_EQ(editor.copied.size(), 1);
    // Copying has ended the typing: the field is gone and its text is an element of the document,
    // which is how it gets into the picture.
    EXPECT_FALSE(editor.canvas().activeTextField());
    ASSERT_EQ(editor.canvas().document().elements.size(), 1);
    EXPECT_EQ(editor.canvas().document().elements.first().text, QStringLiteral("typed"));
}

// How many pixels of the rectangle are clearly red, as text in red draws on white.
int redPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    // The area is clipped to the image, so a rectangle partly or wholly outside is allowed and the
    // latter counts zero. QRect's bottom and right are the last pixels inside, hence the inclusive
    // comparison.
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y) {
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The loose limits also accept strong antialiased edge pixels, but reject white, whose
            // green and blue are 255.
            count += colour.red() > 180 && colour.green() < 110 && colour.blue() < 110 ? 1 : 0;
        }
    }
    return count;
}

TEST(AnnotationWindow, TextTypedOnASmallScreenshotIsDrawnAndCopiedInEitherScript)
{
    // A small capture is enlarged about 2.7 times in the editor.
    QImage white(400, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    for (const QString& typed : { QStringLiteral("abc"), QString::fromUtf8("中文标注") }) {
        Editor editor(std::nullopt, white);
        editor.toolbar().colorButton(AnnotationColor::red)->click();
        editor.canvas().setTool(AnnotationTool::text);
        const AnnotationCanvasGeometry geometry = editor.canvas().canvasGeometry();
        ASSERT_GT(geometry.scale(), 2.5);
        const AnnotationPoint at = geometry.viewPoint({ 40, 60 });
        // viewPoint still counts y upward, while mouse events count downward from the top of the
        // canvas, so y is subtracted from the canvas height.
        const QPointF click(at.x, editor.canvas().height() - at.y);
        editor.drag(click, click);
        QLineEdit* field = editor.canvas().activeTextField();
        ASSERT_TRUE(field);
        for (const QChar character : typed) { // as an input method hands it over
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(field, &press);
        }
        ASSERT_EQ(field->text(), typed);
        // Dividing by the scale brings the field's width back to canvas units, which textHeight is
        // given; the result is multiplied by the scale again to compare with the field in view
        // pixels.
        const double wide = field->width() / geometry.scale();
        const double tall = AnnotationPainter::textHeight(typed, wide) * geometry.scale();
        EXPECT_GE(field->height(), tall) << "the field holds its line at this zoom";
        // Return ends the typing and stores the text as an element.
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(editor.canvas().document().elements.size(), 1);
        const AnnotationRect rect = *editor.canvas().document().elements.first().rect;
        // The stored rectangle is turned into image rows counted from the top of the 200 pixel
        // high picture. A box with y 50 and height 20 starts at row 200 - 50 - 20 = 130.
        const QRect stored(int(rect.x), int(200 - rect.y - rect.height), int(rect.width), int(rect.height));

        editor.toolbar().copyButton()->click();
        ASSERT_EQ(editor.copied.size(), 1);
        const QImage copied = QImage::fromData(editor.copied.first(), "PNG");
        EXPECT_GT(redPixels(copied, stored), 20) << typed.toStdString() << " is in the copy";

        editor.canvas().repaint();
        const QImage shown = editor.canvas().grab().toImage();
        // The first line lies above the click point, so the search starts one field height higher.
        // The area below adds 4 pixels of slack above and 4 below the text.
        const int firstLineTop = int(click.y() - AnnotationCanvasGeometry::textFieldHeight);
        const QRect typedArea(
            QPoint(int(click.x()), firstLineTop - 4), QSize(int(wide * geometry.scale()), int(tall) + 8));
        // More red is asked for than in the copy because the view enlarges the text.
        EXPECT_GT(redPixels(shown, typedArea), 60) << typed.toStdString() << " is on screen";
    }
}

TEST(AnnotationWindowRender, TypedTextKeepsItsFirstLineWhereTypedAndGrowsDownwardInsideTheImage)
{
    // A fixed style keeps metrics and screenshots from following the desktop's own style.
    // QApplication takes ownership of the object.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QImage white(400, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString texts[] = { QStringLiteral("one two three four five six seven"),
        QString::fromUtf8("这是一段较长的标注文字，需要好几行") };
    for (const auto& [language, tag] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        // With y counting upward on a canvas 200 high, 150 is 50 below the top and 40 is 40 above
        // the lower edge.
        for (const double canvasY : { 150.0, 40.0 }) { // near the top, and near the lower edge
            SCOPED_TRACE(std::string(tag) + " at " + std::to_string(canvasY));
            Editor editor(std::nullopt, white);
            editor.canvas().setTool(AnnotationTool::text);
            const AnnotationCanvasGeometry geometry = editor.canvas().canvasGeometry();
            const AnnotationPoint at = geometry.viewPoint({ 40, canvasY });
            const QPointF click(at.x, editor.canvas().height() - at.y);
            editor.drag(click, click);
            QLineEdit* field = editor.canvas().activeTextField();
            ASSERT_TRUE(field);
            // Taken before any typing, as the reference for how far the field grows and whether
            // its top moves.
            const QRect opened = field->geometry();
            for (const QChar character : texts[language == ResolvedAppLanguage::english ? 0 : 1]) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
                QApplication::sendEvent(field, &press);
            }
            const AnnotationRect fitted = geometry.fittedRect();
            // The fitted rectangle counts y upward, so its top edge in widget coordinates is the
            // height minus y minus its own height. With a canvas 500 high, y 20 and height 400
            // that gives 80.
            const QRectF image(
                fitted.x, editor.canvas().height() - fitted.y - fitted.height, fitted.width, fitted.height);
            EXPECT_GT(field->height(), opened.height() * 2) << "several lines";
            EXPECT_TRUE(image.contains(QRectF(field->geometry()))) << "held inside the image";
            // At 150 there is room below, so the field grows down and its top stays. At 40 it
            // meets the lower edge and has to move up as it grows.
            if (canvasY > 100) {
                EXPECT_EQ(field->geometry().top(), opened.top()) << "the first line stays where typed";
            } else {
                // QRect::bottom() would be one pixel short of y + height, so the edge is summed by
                // hand to match QRectF. The tolerance covers a widget in whole pixels against an
                // image edge that may be fractional.
                EXPECT_NEAR(field->geometry().y() + field->height(), image.bottom(), 1.5)
                    << "resting on the lower edge";
            }
            EXPECT_TRUE(
                editor.window->grab().save(screenshotPath(QStringLiteral("annotation-editor-text-%1-%2")
                                                              .arg(QLatin1StringView(tag))
                                                              .arg(int(canvasY)))));
        }
    }
}

TEST(AnnotationWindowRender, TheToolbarScrollsSoTheWindowCanBeNarrow)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto& [language, tag] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        Editor editor;
        EXPECT_LE(editor.window->minimumSizeHint().width(), 480);
        editor.window->resize(480, 400);
        // Lets pending layout work run before positions are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.window->width(), 480);
        AnnotationToolbar& bar = editor.toolbar();
        EXPECT_EQ(bar.height(), AnnotationToolbar::barHeight);
        // A scroll area parents its widget to its viewport, and the viewport to itself, so the
        // area is two steps up from the toolbar.
        auto* strip = qobject_cast<QScrollArea*>(bar.parentWidget()->parentWidget());
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->height(), AnnotationToolbar::barHeight);
        EXPECT_EQ(editor.canvas().geometry().top(), AnnotationToolbar::barHeight);
        // Scrolled to its end, the last button shows whole; at its start, the first.
        strip->horizontalScrollBar()->setValue(strip->horizontalScrollBar()->maximum());
        // mapTo includes the current scroll offset, so the rectangle must be computed after
        // scrolling. The same holds for the first button below.
        const QRect save(bar.saveButton()->mapTo(strip->viewport(), QPoint(0, 0)), bar.saveButton()->size());
        EXPECT_TRUE(strip->viewport()->rect().contains(save));
        EXPECT_TRUE(
            editor.window->grab().save(screenshotPath(QStringLiteral("annotation-editor-narrow-") + tag)));
        strip->horizontalScrollBar()->setValue(0);
        QAbstractButton* first = bar.toolButton(AnnotationTool::rectangle);
        const QRect shown(first->mapTo(strip->viewport(), QPoint(0, 0)), first->size());
        EXPECT_TRUE(strip->viewport()->rect().contains(shown));
    }
}

TEST(AnnotationWindow, AFailedRenderAlertsAndChangesNothing)
{
    // A canvas beyond the renderer's limits cannot be rendered.
    Editor editor(ScreenshotAnnotationDocument { { 20000, 20000 }, {} });
    editor.toolbar().copyButton()->click();
    EXPECT_TRUE(editor.copied.isEmpty());
    // The fixture joins the alert's message and its informative text with a slash, so one string
    // checks both.
    EXPECT_EQ(editor.alerts,
        QStringList { "Could not copy annotated screenshot. / The screenshot image could not be rendered." });
    EXPECT_EQ(editor.status(), QString());
    EXPECT_EQ(editor.committed->size(), 0);
    EXPECT_EQ(editor.focusReturns, 0) << "a failed copy keeps the keyboard";
}

TEST(AnnotationWindow, ATinyImageAndAHugeDocumentStillDrawAndCopy)
{
    Editor tiny(std::nullopt, photo(1, 1));
    tiny.canvas().setTool(AnnotationTool::stepNumber);
    tiny.drag(tiny.centre(), tiny.centre());
    EXPECT_EQ(tiny.canvas().document().elements.size(), 1) << "one pixel fills the view";
    tiny.toolbar().copyButton()->click();
    ASSERT_EQ(tiny.copied.size(), 1);
    EXPECT_EQ(pngSize(tiny.copied.first()), QSize(1, 1));

    ScreenshotAnnotationDocument crowded { { 300, 200 }, {} };
    // The remainders keep each 10 x 10 box inside the 300 x 200 canvas: x is at most 289 and y at
    // most 189, so the far edges reach 299 and 199.
    for (int i = 0; i < 5000; ++i)
        crowded.append(Element::rectangle(
            QString::number(i), { double(i % 290), double(i % 190), 10, 10 }, AnnotationColor::red));
    // Too large for a 32-bit integer, and 14 digits wide for one step marker.
    crowded.append(Element::stepNumber("big", { 150, 100 }, 99999999999999, AnnotationColor::blue));
    Editor busy(crowded);
    busy.canvas().repaint();
    busy.drag(busy.centre(), busy.centre() + QPointF(100, 60));
    // The 5000 rectangles, the step number and the one just dragged.
    EXPECT_EQ(busy.canvas().document().elements.size(), 5002);
    busy.toolbar().copyButton()->click();
    ASSERT_EQ(busy.copied.size(), 1);
    EXPECT_EQ(pngSize(busy.copied.first()), QSize(300, 200));
}

TEST(AnnotationWindow, SaveWritesThePNGAtomicallyOrAlerts)
{
    // Declared before the editor, so the folder is removed only after the window is gone.
    QTemporaryDir folder;
    Editor editor;
    const QString path = folder.filePath("shot.png");
    // The file is written off the main thread; the rest follows it.
    editor.window->writeAnnotatedImage(path);
    // The count of focus returns signals that the save has ended, whether it succeeded or failed,
    // so the checks below wait for it.
    ASSERT_TRUE(processEventsUntil([&editor] { return editor.focusReturns == 1; }));
    EXPECT_EQ(editor.status(), QStringLiteral("Saved shot.png"));
    EXPECT_EQ(QImage(path).size(), QSize(300, 200));
    EXPECT_EQ(editor.committed->size(), 1);
    EXPECT_EQ(editor.focusReturns, 1);

    // A folder in the file's place cannot be replaced, whoever runs the test.
    const QString blocked = folder.filePath("blocked");
    // Creates a directory that is itself named shot.png, exactly where the file should go.
    ASSERT_TRUE(QDir().mkpath(blocked + "/shot.png"));
    editor.window->writeAnnotatedImage(blocked + "/shot.png");
    ASSERT_TRUE(processEventsUntil([&editor] { return editor.focusReturns == 2; }));
    ASSERT_EQ(editor.alerts.size(), 1);
    EXPECT_TRUE(editor.alerts.first().startsWith("Could not save annotated screenshot. / "));
    // Hidden entries are listed as well, so a leftover temporary file with a dot name would show
    // up.
    EXPECT_EQ(QDir(blocked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "shot.png" })
        << "no partial file";
    EXPECT_EQ(editor.status(), QStringLiteral("Saved shot.png")) << "the status keeps its text";
    EXPECT_EQ(editor.committed->size(), 1);
    EXPECT_EQ(editor.focusReturns, 2) << "a failed save still returns the keyboard";
}

TEST(AnnotationWindow, ExportSwitchesAreStoredWithoutTheBackground)
{
    Editor editor;
    editor.toolbar().roundedButton()->click();
    EXPECT_EQ(editor.status(), QStringLiteral("Export options saved"));
    EXPECT_EQ(editor.preferences.boolValue(ScreenshotExportOptionsDefaults::roundedCornersKey), true);
    // Switching one option writes both, so the untouched shadow switch is stored as false.
    EXPECT_EQ(editor.preferences.boolValue(ScreenshotExportOptionsDefaults::shadowKey), false);
    editor.toolbar().roundedButton()->click();
    EXPECT_EQ(editor.status(), QString()) << "the last switch off clears the status";
    // QJsonObject returns its keys sorted, so the expected list has to name them in that order.
    const QStringList keys = editor.preferences.written.keys();
    EXPECT_EQ(keys,
        (QStringList {
            ScreenshotExportOptionsDefaults::roundedCornersKey, ScreenshotExportOptionsDefaults::shadowKey }))
        << "the background is never stored";

    editor.toolbar().shadowButton()->click();
    // The old window is replaced but the preferences stay, which is what carries the switch over.
    editor.open();
    EXPECT_TRUE(editor.toolbar().shadowButton()->isChecked())
        << "the next editor starts from the stored switches";
}

TEST(AnnotationWindow, ColourOutlivesTheWindowAndUnknownValuesReadAsTheme)
{
    Editor editor;
    editor.toolbar().colorButton(AnnotationColor::red)->click();
    EXPECT_EQ(editor.canvas().annotationColor(), AnnotationColor::red);
    EXPECT_EQ(editor.preferences.stringValue(AnnotationColorPreference::key), QStringLiteral("red"));
    editor.open();
    EXPECT_EQ(editor.canvas().annotationColor(), AnnotationColor::red);

    // One value is a string that names no known colour, the other is not a string at all. They are
    // written straight to the store, past the toolbar, and read by the window opened next.
    for (const QJsonValue& stored : { QJsonValue(QStringLiteral("purple")), QJsonValue(3) }) {
        editor.preferences.setValue(AnnotationColorPreference::key, stored);
        editor.open();
        EXPECT_EQ(editor.canvas().annotationColor(), AnnotationColor::theme);
    }
}

TEST(AnnotationWindow, KeysDriveTheToolbarAndTheHistory)
{
    Editor editor;
    QTest::keyClick(&editor.canvas(), Qt::Key_3);
    EXPECT_EQ(editor.canvas().tool(), AnnotationTool::arrow);
    EXPECT_TRUE(editor.toolbar().toolButton(AnnotationTool::arrow)->isChecked());
    QTest::keyClick(&editor.canvas(), Qt::Key_D);
    EXPECT_TRUE(editor.canvas().dashedStroke());
    EXPECT_TRUE(editor.toolbar().dashedButton()->isChecked());

    editor.drag(editor.centre(), editor.centre() + QPointF(50, 20));
    QTest::keyClick(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor.canvas().document().elements.isEmpty());
    EXPECT_EQ(editor.status(), QStringLiteral("Undone"));
    // Without this the text from undo would still be there, and the check after redo could not
    // tell silence from a message.
    editor.toolbar().setStatus({});
    QTest::keyClick(&editor.canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.canvas().document().elements.size(), 1);
    EXPECT_EQ(editor.status(), QString()) << "redo by key shows no status";
    // The buttons repeat undo and redo, because redo by button does report while redo by key does
    // not.
    editor.toolbar().undoButton()->click();
    editor.toolbar().redoButton()->click();
    EXPECT_EQ(editor.status(), QStringLiteral("Redone"));

    QSignalSpy closed(editor.window.get(), &AnnotationWindow::closed);
    QTest::keyClick(&editor.canvas(), Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(editor.window->isVisible());
    // The redone arrow is still in the document at this point, so there was something that could
    // have been committed.
    EXPECT_EQ(editor.committed->size(), 0) << "closing commits nothing";
}

TEST(AnnotationWindowRender, EveryToolInBothLanguages)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto& [language, tag] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        Editor editor(everyTool(), photo());
        editor.toolbar().colorButton(AnnotationColor::red)->click();
        editor.canvas().setTool(AnnotationTool::text);
        const AnnotationRect fitted = editor.canvas().canvasGeometry().fittedRect();
        // A point 55% across and 20% up from the lower edge, about (165, 40) on the canvas. That
        // is a gap between the text box, which ends at x = 160, and the highlight, which starts at
        // 180.
        editor.drag(QPointF(fitted.x + fitted.width * 0.55,
                        editor.canvas().height() - fitted.y - fitted.height * 0.2),
            QPointF(
                fitted.x + fitted.width * 0.55, editor.canvas().height() - fitted.y - fitted.height * 0.2));
        ASSERT_TRUE(editor.canvas().activeTextField());
        EXPECT_LE(editor.toolbar().minimumSizeHint().width(), 1200) << "the toolbar fits the window";
        for (QAbstractButton* button : editor.toolbar().findChildren<QAbstractButton*>()) {
            // Buttons without text have no label to cut off. For the others, a width below the
            // size hint would mean that a translated label does not fit.
            if (!button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
        }
        EXPECT_TRUE(editor.window->grab().save(
            screenshotPath(QStringLiteral("annotation-editor-") + QLatin1StringView(tag))));
    }
}

TEST(AnnotationWindowRender, TheChosenToolAndTheDashedSwitchStandOutInBothThemes)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The fill of a segment beside its title, where only the background shows.
    const auto fill = [](QAbstractButton* button) {
        // grab renders the button's present state itself, so no paint event has to be awaited.
        const QImage image = button->grab().toImage();
        return image.pixelColor(3, image.height() / 2);
    };
    const auto apart = [](const QColor& a, const QColor& b) {
        // Sums the differences of the three channels, from 0 for equal colours to 765 for black
        // against white. (10, 20, 30) and (60, 80, 90) are 50 + 60 + 60 = 170 apart, enough for
        // the limit of 150 used below.
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    const std::pair<QPalette, const char*> themes[] = { { QApplication::style()->standardPalette(), "light" },
        { ProductAppearance::darkPalette(), "dark" } };
    for (const auto& [palette, name] : themes) {
        SCOPED_TRACE(name);
        // Set before the editor is built, so the toolbar is created under the theme being tested.
        QApplication::setPalette(palette);
        Editor editor;
        AnnotationToolbar& bar = editor.toolbar();
        // The ellipse tool is never chosen in this test, so its button gives the unselected colour
        // for comparison in this theme.
        const QColor plain = fill(bar.toolButton(AnnotationTool::ellipse));
        EXPECT_GT(apart(fill(bar.toolButton(AnnotationTool::rectangle)), plain), 150) << "Rectangle at start";
        QTest::keyClick(&editor.canvas(), Qt::Key_3);
        EXPECT_GT(apart(fill(bar.toolButton(AnnotationTool::arrow)), plain), 150) << "chosen by key";
        EXPECT_LT(apart(fill(bar.toolButton(AnnotationTool::rectangle)), plain), 10) << "no longer chosen";
        bar.toolButton(AnnotationTool::mosaic)->click();
        EXPECT_GT(apart(fill(bar.toolButton(AnnotationTool::mosaic)), plain), 150) << "chosen by click";

        // The switch is compared with its own colour before the key press, since it is not one of
        // the tools.
        const QColor off = fill(bar.dashedButton());
        QTest::keyClick(&editor.canvas(), Qt::Key_D);
        EXPECT_GT(apart(fill(bar.dashedButton()), off), 150) << "the dashed switch on";
        EXPECT_TRUE(
            bar.grab().save(screenshotPath(QStringLiteral("annotation-toolbar-") + QLatin1StringView(name))));
    }
    // The palette belongs to the whole application, so the dark one must not leak into tests that
    // run later in this process.
    QApplication::setPalette(QApplication::style()->standardPalette());
}
