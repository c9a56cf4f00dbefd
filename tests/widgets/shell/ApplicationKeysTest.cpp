#include "widgets/shell/LaunchedDelegate.h"

#include "app/environment/AppEnvironment.h"
#include "app/panel/PanelWindowController.h"
#include "app/panel/PanelWindowView.h"
#include "app/panel/PanelWiring.h"
#include "app/settings/OnboardingWindow.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWiring.h"
#include "app/views/ApplicationKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;

namespace {

// A chord typed in `window`, delivered as the window system does: to its focus widget.
void typeChord(QWidget& window, Qt::Key key)
{
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    const QString text = key == Qt::Key_Comma ? QStringLiteral(",") : QStringLiteral("\x11");
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, text);
    QApplication::sendEvent(target, &release);
}

// A field that gives Ctrl+Q and Ctrl+, a meaning of its own.
class OwnChordsField final : public QLineEdit {
public:
    int taken = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->modifiers() == Qt::ControlModifier
            && (event->key() == Qt::Key_Q || event->key() == Qt::Key_Comma)) {
            ++taken;
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

// The application's keys come after the window's own: a field that takes the chords keeps them,
// a plain field leaves them to the application, and a window that keeps its own keys (a pick over
// the screen) gets them untouched, its Escape then its own.
TEST(ApplicationKeys, AWindowsOwnHandlingOfTheChordsComesFirst)
{
    const ApplicationKeys keys;
    QSignalSpy settings(&keys, &ApplicationKeys::settingsRequested);
    QSignalSpy quits(&keys, &ApplicationKeys::quitRequested);
    const struct {
        const char* name;
        std::function<QLineEdit*()> field;
        bool keepsOwnKeys;
        int applicationCalls;
    } cases[] = {
        { "a plain field", [] { return new QLineEdit; }, false, 1 },
        { "a field with chords of its own", [] { return new OwnChordsField; }, false, 0 },
        { "a window that keeps its keys", [] { return new QLineEdit; }, true, 0 },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        settings.clear();
        quits.clear();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLineEdit* field = each.field();
        layout->addWidget(field);
        if (each.keepsOwnKeys)
            ApplicationKeys::keepOwnKeys(window);
        window.show();
        field->setFocus();
        typeChord(window, Qt::Key_Comma);
        typeChord(window, Qt::Key_Q);
        EXPECT_EQ(settings.count(), each.applicationCalls);
        EXPECT_EQ(quits.count(), each.applicationCalls);
        if (auto* own = dynamic_cast<OwnChordsField*>(field)) {
            EXPECT_EQ(own->taken, 2);
        }
    }
}

struct LaunchedKeys : ::testing::Test {
    LaunchedDelegate launched;
    AppEnvironment& environment = *launched.delegate->environment();
    PanelWindowController& panel = *environment.panel().controller();
    SettingsWiring& settingsWindows = environment.settingsWindows();
    QSignalSpy quitRequests { launched.delegate.get(), &AppDelegate::terminationRequested };
    QSignalSpy quitReplies { launched.delegate.get(), &AppDelegate::terminationApproved };

    bool quitBegan() const { return quitRequests.count() + quitReplies.count() > 0; }
    bool settingsShown() const
    {
        return settingsWindows.settingsWindow() && settingsWindows.settingsWindow()->isVisible();
    }
};

// A sheet over the panel holds the keys in the panel and in itself, not in the settings window.
TEST_F(LaunchedKeys, ASheetOverThePanelLeavesCtrlQToTheSettingsWindow)
{
    panel.showPanel();
    // Held over the panel as the built-in pickers are: by its transient parent.
    QDialog sheet;
    sheet.setWindowModality(Qt::WindowModal);
    sheet.winId();
    sheet.windowHandle()->setTransientParent(panel.view().windowHandle());
    sheet.show();
    settingsWindows.showSettings();
    ASSERT_TRUE(settingsShown());

    typeChord(sheet, Qt::Key_Q);
    typeChord(panel.view(), Qt::Key_Q);
    EXPECT_FALSE(quitBegan()) << "the sheet and the window it covers keep their keys";
    typeChord(*settingsWindows.settingsWindow(), Qt::Key_Q);
    EXPECT_TRUE(quitBegan());
}

// From a window that stays above the others, the settings would open under it and take the
// keyboard there: Ctrl+, in the first-run guide over the panel does nothing, and the keyboard
// stays in the guide, in front.
TEST_F(LaunchedKeys, CtrlCommaInTheGuideLeavesTheKeyboardInTheGuide)
{
    panel.showPanel();
    settingsWindows.showOnboarding(&panel.view());
    QWidget* guide = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<OnboardingWindow*>(window) && window->isVisible())
            guide = window;
    }
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == guide; }));

    typeChord(*guide, Qt::Key_Comma);
    QApplication::processEvents();
    EXPECT_FALSE(settingsShown());
    EXPECT_EQ(QApplication::activeWindow(), guide);
}
