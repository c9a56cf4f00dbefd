#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingHud.h"
#include "app/recording/RecordingSavedChip.h"
#include "core/settings/SettingsModel.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

// The recording's floating windows under a real window manager, handled with real pointer input:
// the confirm panel and the HUD follow a drag of their background, their controls keep their
// presses, a click moves nothing, and the saved chip stays where it is shown.
using namespace quorvel;
using namespace x11kit;

namespace {

// Counts the left-button releases this process hands to its widgets: once one is counted, the
// whole gesture before it has been handled.
class ReleaseCount : public QObject {
public:
    ReleaseCount() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType())
            ++count;
        return false;
    }
    int count = 0;
};

struct RecordingWindows {
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    RecordingConfirmPanel confirm { settings };
    RecordingHud hud;
    RecordingSavedChip chip;
    int stops = 0;
    int opens = 0;

    RecordingWindows()
    {
        QObject::connect(&hud, &RecordingHud::stopRequested, [this] { ++stops; });
        QObject::connect(&chip, &RecordingSavedChip::openRequested, [this] { ++opens; });
    }
};

enum class Window { confirm, hud, chip };
// Where the gesture starts: the window's own surface at its left end, or its first control.
enum class Spot { background, control };

} // namespace

TEST(RecordingWindowDrag, OnlyTheConfirmPanelAndTheHudFollowADragOfTheirBackground)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint by(120, 100);
    const QPoint still(0, 0);
    const struct {
        const char* name;
        Window window;
        Spot spot;
        QPoint offset;
        bool follows;
    } cases[] = {
        { "confirm panel dragged by its background", Window::confirm, Spot::background, by, true },
        { "confirm panel clicked on its background", Window::confirm, Spot::background, still, false },
        { "confirm panel's checkbox clicked", Window::confirm, Spot::control, still, false },
        { "confirm panel dragged from its checkbox", Window::confirm, Spot::control, by, false },
        { "HUD dragged by its background", Window::hud, Spot::background, by, true },
        { "HUD clicked on its background", Window::hud, Spot::background, still, false },
        { "HUD's Stop clicked", Window::hud, Spot::control, still, false },
        { "saved chip dragged", Window::chip, Spot::background, by, false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Hidden after the row but never destroyed, as the application's own live as long as it
        // does: Qt's xcb plugin keeps a bare pointer to the window that last took a press, and one
        // destroyed while it is that window makes a later hide of any window in this process
        // read freed memory.
        auto& windows = *new RecordingWindows;
        QWidget* window = nullptr;
        QWidget* control = nullptr;
        switch (row.window) {
        case Window::confirm:
            windows.confirm.showNear(QRect(area.center(), QSize(2, 2)), area);
            window = &windows.confirm;
            control = windows.confirm.findChild<QCheckBox*>(QStringLiteral("systemAudio"));
            ASSERT_TRUE(waitFor([&] { return windows.confirm.isActiveWindow(); }));
            break;
        case Window::hud:
            windows.hud.showFor(QDateTime::currentDateTime(), QString(), area);
            window = &windows.hud;
            control = windows.hud.findChild<QPushButton*>(QStringLiteral("stop"));
            break;
        case Window::chip:
            windows.chip.showFor(QStringLiteral("/tmp/Ombril Recording.mp4"), area);
            window = &windows.chip;
            break;
        }
        const quint32 id = quint32(window->winId());
        const QPoint shownAt = window->pos();
        ASSERT_TRUE(waitFor([&] { return windowPosition(id) == shownAt; }));
        const bool onControl = row.spot == Spot::control;
        QWidget* target = onControl ? control : window;
        const QPoint start = onControl ? control->mapToGlobal(control->rect().center())
                                       : window->mapToGlobal(QPoint(4, window->height() / 2));
        // The press goes where the server has the pointer: first it must be there.
        xdotool({ QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y()) });
        ASSERT_TRUE(waitFor([&] { return target->underMouse(); }));
        const bool systemAudioWas = windows.settings.recordingCapturesSystemAudio();

        ReleaseCount releases;
        if (row.offset.isNull())
            clickAt(start, 1);
        else
            dragBy(start, row.offset);
        // The chip hides at the press, and its release goes nowhere.
        ASSERT_TRUE(waitFor([&] { return releases.count > 0 || !window->isVisible(); }));

        if (row.follows) {
            EXPECT_TRUE(waitFor([&] { return windowPosition(id) == shownAt + row.offset; }))
                << "at " << windowPosition(id).x() << "," << windowPosition(id).y();
            EXPECT_EQ(window->pos(), shownAt + row.offset);
        } else {
            EXPECT_EQ(window->pos(), shownAt);
            EXPECT_EQ(windowPosition(id), shownAt);
        }
        // A control keeps its press and reacts as always; the window's background reacts to none.
        const bool clickedControl = onControl && row.offset.isNull();
        EXPECT_EQ(windows.settings.recordingCapturesSystemAudio() != systemAudioWas,
            clickedControl && row.window == Window::confirm);
        EXPECT_EQ(windows.stops, clickedControl && row.window == Window::hud ? 1 : 0);
        EXPECT_EQ(windows.opens, row.window == Window::chip ? 1 : 0);
        // The chip hides at a press; the others stay up.
        EXPECT_EQ(window->isVisible(), row.window != Window::chip);
        windows.confirm.hide();
        windows.hud.hide();
        windows.chip.hide();
    }
}
