/*
 * Runs the pin and library commands through a real AppEnvironment, mostly by way of the router's
 * action ids, and checks the pins, alerts, status line and library window that result. The fixture
 * cuts the signals that would open an editor and records their arguments instead, so the tests see
 * what is asked for without an editor appearing. Each test starts with no pins and no recorded
 * capture, and its bindings directory is a temporary one.
 */
#include "app/annotation/AnnotationLibraryWindow.h"
#include "app/annotation/AnnotationPinsAndLibrary.h"
#include "app/annotation/AnnotationWiring.h"
#include "app/annotation/PinBoard.h"
#include "app/annotation/PinnedScreenshotWindow.h"
#include "app/annotation/PinnedTextWindow.h"
#include "app/capture/CaptureWiring.h"
#include "app/clipboard/ClipboardHistoryWindow.h"
#include "app/clipboard/ClipboardWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "core/actions/BuiltInActionID.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/clipboard/ClipboardEntry.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"
#include "support/EncodedImage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct Alert {
    QString message;
    QString informative;
};

class PinsAndLibraryWiringTest : public ::testing::Test {
protected:
    PinsAndLibraryWiringTest()
    {
        // Has to be set before the environment is built from these variables on the next line.
        variables.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.path());
        environment = std::make_unique<AppEnvironment>(settings, variables, platform);
        commands().setAlert([this](const QString& message, const QString& informative) {
            alerts.append({ message, informative });
        });
        // In place of the editor's own connections.
        QObject::disconnect(
            &commands(), &AnnotationPinsAndLibrary::pinnedImageAnnotationRequested, nullptr, nullptr);
        QObject::disconnect(
            &commands(), &AnnotationPinsAndLibrary::libraryEntryResumeRequested, nullptr, nullptr);
        // commands() is also the context object, so the connection ends with it and the lambda is
        // not called afterwards.
        QObject::connect(&commands(), &AnnotationPinsAndLibrary::pinnedImageAnnotationRequested, &commands(),
            [this](const QImage& image, const std::optional<FocusReturnTarget>& target) {
                annotated.append({ image, target });
            });
        QObject::connect(&commands(), &AnnotationPinsAndLibrary::libraryEntryResumeRequested, &commands(),
            [this](const QString& entryID) { resumed.append(entryID); });
    }
    // The lists the callbacks append to are declared after environment and would be destroyed
    // before it. Resetting it here tears it down while they, the settings and the platform
    // services are still alive.
    ~PinsAndLibraryWiringTest() override { environment.reset(); }

    AnnotationPinsAndLibrary& commands() { return environment->annotation().pinsAndLibrary(); }
    AppWindowRouter& router() { return environment->services().router(); }
    void recordCapture(const std::optional<QByteArray>& png)
    {
        // The region is fixed at 300 x 200 whatever the bytes hold. Passing nullopt records a
        // capture that has no picture.
        environment->capture().recentScreenCaptureStore().record(
            ScreenCaptureResult { ScreenCaptureRegion::make(0, 0, 300, 200), CaptureOverlayAction::pin, {} },
            png);
    }

    QTemporaryDir root;
    QProcessEnvironment variables;
    // Settings and platform services are declared before environment, which is constructed from
    // them.
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    PlatformServices platform { QProcessEnvironment() };
    std::unique_ptr<AppEnvironment> environment;
    QList<Alert> alerts;
    // The image and focus target of each annotate request, in the order they came in.
    QList<std::pair<QImage, std::optional<FocusReturnTarget>>> annotated;
    QStringList resumed;
};

TEST_F(PinsAndLibraryWiringTest, PinningTheLastScreenshotNeedsOneThatDecodes)
{
    // Three runs meet three failures in turn: nothing recorded, a capture without a picture, and
    // bytes that do not decode. run() returns true each time, so only the alerts and the empty
    // board show that nothing was pinned.
    ASSERT_TRUE(router().run(BuiltInActionID::pinLastScreenshot));
    recordCapture(std::nullopt);
    ASSERT_TRUE(router().run(BuiltInActionID::pinLastScreenshot));
    recordCapture(QByteArray("not a picture"));
    ASSERT_TRUE(router().run(BuiltInActionID::pinLastScreenshot));
    ASSERT_EQ(alerts.size(), 3);
    EXPECT_EQ(alerts[0].message, QStringLiteral("No screenshot to pin."));
    EXPECT_EQ(alerts[0].informative, QStringLiteral("Capture a screen region before pinning."));
    EXPECT_EQ(alerts[1].informative, QStringLiteral("The latest screenshot image is not available."));
    EXPECT_EQ(alerts[2].message, QStringLiteral("Could not pin screenshot."));
    EXPECT_EQ(alerts[2].informative, QStringLiteral("The latest screenshot data could not be opened."));
    EXPECT_TRUE(commands().pins().pins().isEmpty());
}

TEST_F(PinsAndLibraryWiringTest, TheLastScreenshotAndACaptureBecomePinsWhoseAnnotateOpensTheEditor)
{
    recordCapture(encodedImage("png", { 300, 200 }, Qt::red));
    // The target travels with the pin: its second value, 70, is the window expected back when the
    // pin is annotated.
    ASSERT_TRUE(router().run(BuiltInActionID::pinLastScreenshot, FocusReturnTarget { 7, 70 }));
    environment->capture().postProcessor()->pinScreenshot(encodedImage("png", { 50, 40 }, Qt::blue));
    // Lets the pin from the post processor appear in case it is made through the event loop.
    QCoreApplication::processEvents();
    const QList<PinWindow*> pins = commands().pins().pins();
    ASSERT_EQ(pins.size(), 2);
    // The board lists pins in the order they were made, so index 0 is the last screenshot. The
    // cast is valid because only screenshot pins are made in this test.
    auto* last = static_cast<PinnedScreenshotWindow*>(pins[0]);
    EXPECT_EQ(last->image().size(), QSize(300, 200));
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(static_cast<PinnedScreenshotWindow*>(pins[1])->image().size(), QSize(50, 40));
    last->annotate();
    ASSERT_EQ(annotated.size(), 1);
    EXPECT_EQ(annotated[0].first.size(), QSize(300, 200));
    // Asserted first, as reading through an empty optional is undefined.
    ASSERT_TRUE(annotated[0].second.has_value());
    EXPECT_EQ(annotated[0].second->window, 70u);
    EXPECT_TRUE(last->isVisible());
}

TEST_F(PinsAndLibraryWiringTest, TogglingReportsOnTheStatusLine)
{
    ASSERT_TRUE(router().run(BuiltInActionID::togglePinnedScreenshots));
    EXPECT_EQ(environment->services().panel().statusMessage(), QStringLiteral("No pinned screenshots."));
    recordCapture(encodedImage("png", { 300, 200 }, Qt::red));
    router().run(BuiltInActionID::pinLastScreenshot);
    router().run(BuiltInActionID::togglePinnedScreenshots);
    // The wording is the same for any number, so a single pin also reads "1 pinned screenshots".
    EXPECT_EQ(environment->services().panel().statusMessage(), QStringLiteral("Hid 1 pinned screenshots."));
}

TEST_F(PinsAndLibraryWiringTest, ClipboardEntriesPinAsTextOrImageAndFilesDoNot)
{
    ClipboardEntry text;
    text.kind = ClipboardItemKind::text;
    text.content = QStringLiteral("pinned words");
    // The other two entries start as copies of the text entry, so they differ from it only in kind
    // and content.
    ClipboardEntry file = text;
    file.kind = ClipboardItemKind::fileURL;
    file.content = QStringLiteral("/tmp/some file");
    ClipboardEntry image = text;
    image.kind = ClipboardItemKind::image;
    image.content = QStringLiteral("assets/gone.png");
    ClipboardMonitor& monitor = environment->clipboard().monitor();
    commands().pinClipboardEntry(file, monitor);
    commands().pinClipboardEntry(image, monitor); // its asset is gone: a beep
    // The text entry goes last: finding exactly one pin, holding its words, shows that the file
    // and the image made none.
    commands().pinClipboardEntry(text, monitor);
    const QList<PinWindow*> pins = commands().pins().pins();
    ASSERT_EQ(pins.size(), 1);
    EXPECT_EQ(static_cast<PinnedTextWindow*>(pins[0])->text(), QStringLiteral("pinned words"));
}

TEST_F(PinsAndLibraryWiringTest, TheClipboardHistoryOffersPinToScreen)
{
    router().run(BuiltInActionID::openClipboardHistory);
    ClipboardHistoryWindow* history = environment->clipboard().historyWindow();
    // The window must exist once the action has run, and the pointer is checked before it is used.
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->pinsToScreen());
    history->close();
}

TEST_F(PinsAndLibraryWiringTest, TheLibraryWindowAsksToResumeTheChosenEntryAndFollowsSaves)
{
    AnnotationLibrary& library = environment->annotation().library();
    // With nullopt for the id the library creates a new entry. It is saved before the window
    // opens, so the list has a row 0 to select.
    const AnnotationLibraryEntry entry
        = library.save(std::nullopt, encodedImage("png", { 300, 200 }, Qt::red), 300, 200,
            { { 300, 200 }, {} }, AnnotationLibraryEntry::Source::clipboard);
    ASSERT_TRUE(router().run(BuiltInActionID::openAnnotationLibrary));
    AnnotationLibraryWindow* window = commands().libraryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // openSelected() works on the current row, so one is chosen first. The request ends in
    // resumed, and the window stays open after it.
    window->list().setCurrentRow(0);
    window->openSelected();
    EXPECT_EQ(resumed, QStringList({ entry.id }));
    EXPECT_TRUE(window->isVisible());

    // Again no id is given, so this adds a second entry instead of replacing the first, and the
    // reloaded list counts 2.
    library.save(std::nullopt, encodedImage("png", { 10, 10 }, Qt::blue), 10, 10, { { 10, 10 }, {} },
        AnnotationLibraryEntry::Source::capture);
    commands().reloadLibraryWindow();
    EXPECT_EQ(window->list().count(), 2);
}

} // namespace
