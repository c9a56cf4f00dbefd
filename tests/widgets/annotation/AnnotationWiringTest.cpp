/*
 * Drives annotation through a composed application: captures are recorded or handed to the post
 * processor, an editor opens on them, synthetic mouse events draw, and the clipboard, the library
 * and the recorded alerts show the outcome. Composed swaps the alert callback for one that appends
 * to a list, so failures are compared as text. editor() is null until an editor opens and again
 * once the current one closes, so the tests assert it first, in places after pumping events. The
 * clipboard is shared by the whole process and outlives a Composed, so its contents are read only
 * after a copy in the same test.
 */
#include "app/annotation/AnnotationWiring.h"
#include "app/annotation/AnnotationCanvasView.h"
#include "app/annotation/AnnotationToolbar.h"
#include "app/annotation/AnnotationWindow.h"
#include "app/annotation/PinnedScreenshotWindow.h"
#include "app/capture/CaptureWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/annotation/ScreenshotExportOptionsDefaults.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/l10n/L10n.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"
#include "support/ComposedApplication.h"
#include "support/EncodedImage.h"
#include "support/EventWait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The composed application, headless, with its alerts recorded.
struct Composed : ComposedApplication {
    QStringList alerts;

    Composed()
    {
        // The callback captures this, so a Composed has to stay where it was built. Message and
        // informative text are joined by " / ", which is why the expected strings below hold both
        // halves.
        annotation().setAlert([this](const QString& message, const QString& informative) {
            alerts.append(message + " / " + informative);
        });
    }

    AnnotationWiring& annotation() { return environment->annotation(); }
    AnnotationWindow* editor() { return annotation().editor(); }

    void recordCapture(const QByteArray& png)
    {
        // The bytes are stored without being decoded, so a test can record something that is no
        // picture and meet the failure later, when the capture is opened.
        environment->capture().recentScreenCaptureStore().record(
            { ScreenCaptureRegion {}, CaptureOverlayAction::copy, std::nullopt }, png);
    }
    void copyInEditor() { editor()->toolbar().copyButton()->click(); }
    // A rectangle on the open editor's canvas.
    void draw()
    {
        // No tool is chosen first, so the shape depends on the one the editor starts with. Press,
        // move and release go straight to the canvas, and each full drag adds one element to its
        // document.
        AnnotationCanvasView& canvas = editor()->canvas();
        const QPointF centre = QRectF(canvas.rect()).center();
        for (const auto& [type, at, buttons] :
            { std::tuple { QEvent::MouseButtonPress, centre, Qt::LeftButton },
                std::tuple { QEvent::MouseMove, centre + QPointF(200, 150), Qt::LeftButton },
                std::tuple { QEvent::MouseButtonRelease, centre + QPointF(200, 150), Qt::NoButton } }) {
            // The fourth argument is the button that caused the event, the fifth the buttons still
            // held. On release the left button is the cause but is no longer held, hence NoButton.
            QMouseEvent event(
                type, at, canvas.mapToGlobal(at), Qt::LeftButton, Qt::MouseButtons(buttons), {});
            QApplication::sendEvent(&canvas, &event);
        }
    }
};

// The sides differ, so a swapped width and height would fail the size checks.
const QByteArray capturePng = encodedImage("png", { 64, 40 }, QColor(20, 120, 220));

// A valid PNG header declaring `side` x `side` pixels over a 1 x 1 picture.
QByteArray pngDeclaring(quint32 side)
{
    QByteArray png = encodedImage("png", { 1, 1 }, Qt::red);
    for (int i = 0; i < 4; ++i) {
        // Width sits at bytes 16 to 19 and height at 20 to 23, most significant byte first. For
        // 16384 (0x4000), i = 2 shifts by 8 and stores 0x40, and the other three bytes are 0.
        png[16 + i] = char(side >> (24 - 8 * i));
        png[20 + i] = char(side >> (24 - 8 * i));
    }
    quint32 crc = 0xFFFFFFFF; // over the chunk's type and data, as the format checks it
    // Bytes 12 to 28 are the 4 bytes of the chunk's type and its 13 bytes of data; the length
    // before them is not part of the checksum. Without a matching checksum the header could be
    // refused as corrupt, and the declared size would go untested.
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png[i]);
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    crc ^= 0xFFFFFFFF;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

} // namespace

TEST(AnnotationWiring, AnnotateLastScreenshotNeedsACapture)
{
    Composed app;
    // run() returns true although the action ends in an alert: it tells that the action was found
    // and run, not that an editor opened.
    ASSERT_TRUE(app.environment->services().router().run(QStringLiteral("annotateLastScreenshot")));
    EXPECT_EQ(
        app.alerts, QStringList { "No screenshot to annotate. / Capture a screen region before pinning." });
    EXPECT_FALSE(app.editor());

    // A later record becomes the latest capture, so the same wiring goes from no capture, through
    // an unreadable one, to a good one.
    app.recordCapture("not a picture");
    app.annotation().annotateLastScreenshot(std::nullopt);
    EXPECT_EQ(app.alerts.last(),
        QStringLiteral("Could not annotate screenshot. / The latest screenshot data could not be opened."));

    app.recordCapture(capturePng);
    app.annotation().annotateLastScreenshot(std::nullopt);
    ASSERT_TRUE(app.editor());
    EXPECT_EQ(app.editor()->canvas().image().size(), QSize(64, 40));
    EXPECT_TRUE(app.editor()->isVisible());
}

TEST(AnnotationWiring, ACaptureAnnotatedOpensTheEditorAndCopiesOnlyPNG)
{
    Composed app;
    app.environment->capture().postProcessor()->annotateScreenshot(capturePng);
    // The editor need not be there when annotateScreenshot returns, so events are processed until
    // it is.
    ASSERT_TRUE(processEventsUntil([&] { return app.editor() != nullptr; }));
    app.draw();
    app.copyInEditor();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    // Comparing the whole list means that one more format beside PNG fails the test.
    EXPECT_EQ(copied->formats(), QStringList { "image/png" });
    EXPECT_EQ(QImage::fromData(copied->data("image/png"), "PNG").size(), QSize(64, 40));

    // Bytes that are no picture, and a picture declaring 16384 x 16384 pixels, are refused
    // before anything is allocated for them.
    for (const QByteArray& refused : { QByteArray("not a picture"), pngDeclaring(16384) }) {
        // Emptied in each round, or the wait below would end at once on the alert of the round
        // before.
        app.alerts.clear();
        app.environment->capture().postProcessor()->annotateScreenshot(refused);
        ASSERT_TRUE(processEventsUntil([&] { return !app.alerts.isEmpty(); }));
        EXPECT_EQ(app.alerts.last(),
            QStringLiteral(
                "Could not annotate screenshot. / The captured screenshot data could not be opened."));
    }
}

TEST(AnnotationWiring, TheLastScreenshotAnnotatedOrPinnedIsCopiedWithItsExportEffectsOnce)
{
    // The four corners and the centre are sampled: rounding and shadow alter the edges of a
    // picture, while the centre shows that its content is still there.
    const auto corners = [](const QImage& image) {
        const QRect r = image.rect();
        return QList<QRgb> { image.pixel(r.topLeft()), image.pixel(r.topRight()), image.pixel(r.bottomLeft()),
            image.pixel(r.bottomRight()), image.pixel(r.center()) };
    };
    const auto copied = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? QImage::fromData(data->data("image/png"), "PNG") : QImage();
    };
    const ScreenshotExportOptions::Background plate = ScreenshotExportOptions::Background::plate;
    for (const ScreenshotExportOptions& effects : { ScreenshotExportOptions { true, false, plate },
             ScreenshotExportOptions { false, true, plate }, ScreenshotExportOptions { true, true, plate },
             ScreenshotExportOptions { false, false, plate } }) {
        SCOPED_TRACE(
            testing::Message() << "rounded " << effects.roundedCorners << " shadow " << effects.shadow);
        Composed app;
        // The effects are stored before an editor opens, so the copies below are made with this
        // round's choice in force.
        ScreenshotExportOptionsDefaults::save(
            effects, app.environment->services().settings().preferenceStore());
        // What a copied capture recorded: the framed picture, and the plain one when they differ.
        const QByteArray framedPng = ScreenshotAnnotationRenderer::pngData(capturePng, effects);
        // The framed picture is passed first and the plain one as a separate argument, left out
        // when the effects change nothing. Framing the already framed picture again would give a
        // copy that differs from capture.
        app.environment->capture().recentScreenCaptureStore().record(
            { ScreenCaptureRegion {}, CaptureOverlayAction::copy, std::nullopt }, framedPng,
            effects.isIdentity() ? std::nullopt : std::optional(capturePng));
        const QImage capture = QImage::fromData(framedPng, "PNG");

        app.annotation().annotateLastScreenshot(std::nullopt);
        ASSERT_TRUE(app.editor());
        app.copyInEditor();
        EXPECT_EQ(copied().size(), capture.size());
        EXPECT_EQ(corners(copied()), corners(capture));
        // Kept only to be compared with the editor that the pin opens; it is not dereferenced.
        const AnnotationWindow* lastScreenshotEditor = app.editor();

        const auto pins = [] {
            QSet<PinnedScreenshotWindow*> found;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* pin = qobject_cast<PinnedScreenshotWindow*>(widget))
                    found.insert(pin);
            }
            return found;
        };
        // topLevelWidgets() covers the whole process, so pins that already exist are subtracted
        // and just the one made by the action remains.
        const QSet<PinnedScreenshotWindow*> earlier = pins();
        ASSERT_TRUE(app.environment->services().router().run(QStringLiteral("pinLastScreenshot")));
        const QSet<PinnedScreenshotWindow*> made = pins() - earlier;
        ASSERT_EQ(made.size(), 1);
        PinnedScreenshotWindow* pin = *made.begin();
        pin->barButton().click();
        // An editor is already open here, so waiting for a non-null editor would end too early.
        // The wait is for a different one.
        ASSERT_TRUE(processEventsUntil([&] { return app.editor() && app.editor() != lastScreenshotEditor; }));
        EXPECT_EQ(app.editor()->canvas().image().size(), QSize(64, 40)) << "the pin shows the plain picture";
        app.copyInEditor();
        EXPECT_EQ(copied().size(), capture.size());
        EXPECT_EQ(corners(copied()), corners(capture));
        // Pin and editor are closed before the next round builds its own application.
        pin->close();
        app.editor()->close();
    }
}

TEST(AnnotationWiring, CopiesOfOneEditorKeepOneLibraryEntryThatReopensWithItsElements)
{
    Composed app;
    app.recordCapture(capturePng);
    app.annotation().annotateLastScreenshot(std::nullopt);
    ASSERT_TRUE(app.editor());
    app.draw();
    app.copyInEditor();
    app.draw();
    app.copyInEditor();
    AnnotationLibrary& library = app.annotation().library();
    // Both copies come from one editor, so the second updates the entry the first created. Two
    // drags between them give the two elements checked below.
    ASSERT_EQ(library.allEntries().size(), 1);
    const QString id = library.allEntries().first().id;
    EXPECT_EQ(library.imageData(id), capturePng) << "the original capture, not the rendered picture";
    EXPECT_EQ(library.document(id).elements.size(), 2);

    AnnotationWindow* first = app.editor();
    app.annotation().resumeAnnotationLibraryEntry(id);
    ASSERT_TRUE(app.editor());
    EXPECT_NE(app.editor(), first);
    EXPECT_TRUE(first->isVisible()) << "a replaced editor stays open";
    EXPECT_EQ(app.editor()->canvas().document().elements.size(), 2);
    // The stored elements are the starting state of the reopened document, not steps that undo
    // could take away.
    EXPECT_FALSE(app.editor()->canvas().history().canUndo());
    app.draw();
    app.copyInEditor();
    ASSERT_EQ(library.allEntries().size(), 1) << "a resumed entry is updated";
    EXPECT_EQ(library.document(id).elements.size(), 3);

    app.editor()->close();
    EXPECT_FALSE(app.editor()) << "a closed editor is forgotten";
}

TEST(AnnotationWiring, OpenEditorsFollowTheLanguage)
{
    Composed app;
    app.annotation().annotatePinnedImage(QImage::fromData(capturePng), std::nullopt);
    ASSERT_TRUE(app.editor());
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    app.environment->services().announceLanguageChange();
    // The texts are read into locals while Chinese is current, and English is set again before
    // they are compared. The language is global, and the assertion that could leave the test early
    // comes before it is changed.
    const QString title = app.editor()->windowTitle();
    const QString pen = app.editor()->toolbar().toolButton(AnnotationTool::freehand)->text();
    const QString copy = app.editor()->toolbar().copyButton()->text();
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(title, L10n::string(L10nKey::annotateWindowTitle, ResolvedAppLanguage::simplifiedChinese));
    EXPECT_EQ(pen, QStringLiteral("画笔"));
    EXPECT_EQ(copy, L10n::string(L10nKey::annotateCopy, ResolvedAppLanguage::simplifiedChinese));
}

TEST(AnnotationWiring, APinsEditorNeverReachesTheLibrary)
{
    Composed app;
    // A pin hands over a decoded image rather than a recorded capture, and copying from its editor
    // must leave the library empty.
    app.annotation().annotatePinnedImage(QImage::fromData(capturePng), std::nullopt);
    ASSERT_TRUE(app.editor());
    app.draw();
    app.copyInEditor();
    EXPECT_TRUE(app.annotation().library().allEntries().isEmpty());
}

TEST(AnnotationWiring, AnEntryThatCannotBeReadAlerts)
{
    Composed app;
    const QString missing = QStringLiteral("0F4C1C36-1D3B-4B77-9F86-3C2E1D6A9B11");
    // No entry has this id, so the lookup fails and the error text quotes the id back.
    app.annotation().resumeAnnotationLibraryEntry(missing);
    EXPECT_EQ(app.alerts,
        QStringList { QStringLiteral("Could not open library entry. / entryNotFound(\"") + missing + "\")" });

    // save() takes bytes that are no picture, so the entry exists and its id is found. The failure
    // then comes from decoding, which has a message of its own.
    const AnnotationLibraryEntry entry = app.annotation().library().save(
        std::nullopt, "not a picture", 1, 1, {}, AnnotationLibraryEntry::Source::capture);
    app.annotation().resumeAnnotationLibraryEntry(entry.id);
    EXPECT_EQ(app.alerts.last(),
        QStringLiteral("Could not open library entry. / The stored image could not be decoded."));
    EXPECT_FALSE(app.editor());
}
