/*
 * Checks the settings window with its pages and sidebar, and the onboarding guide, by driving them
 * with shortcuts, clicks, keys, wheel events and direct page changes. Results are read from the
 * settings model, the stored values and the widgets, and for icons and colours from the pixels of
 * a grabbed picture. Style, palette and language belong to the whole process, so tests that change
 * them put them back before they end. Layout and painting need a turn of the event loop, which is
 * why events are processed before positions or pixels are read.
 */
#include "app/settings/SettingsWindow.h"
#include "app/panel/ActionIcon.h"
#include "app/settings/DoubleTapBoardView.h"
#include "app/settings/OnboardingKeyGridView.h"
#include "app/settings/OnboardingKeyTile.h"
#include "app/settings/OnboardingWindow.h"
#include "app/settings/SegmentedControl.h"
#include "app/settings/SettingsCapturePage.h"
#include "app/settings/SettingsInvocationPage.h"
#include "app/settings/SettingsKeysPage.h"
#include "app/settings/SettingsSidebar.h"
#include "app/views/DeliberatePopUp.h"
#include "app/views/PickerRowDelegate.h"
#include "app/views/ProductAppearance.h"
#include "core/actions/AppGroupTarget.h"
#include "core/bindings/SeedBindings.h"
#include "core/editor/KeyGridBindingDraft.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/settings/LaunchAtLoginServicing.h"
#include "core/settings/LaunchAtLoginToggle.h"
#include "core/settings/SettingsModel.h"
#include "core/triggers/DirectTriggerResolver.h"
#include "core/triggers/DoubleTapAssignment.h"
#include "support/FakeSettingsHost.h"
#include "support/RenderLanguages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The store is shared with the model, so a test can set a value before a window reads it and look
// at what was stored afterwards. The context points into this object, so the fixture has to
// outlive each window built from it; declaring it first in a test ensures that.
struct Fixture {
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
    SettingsModel settings { store, QProcessEnvironment() };
    FakeSettingsHost host = [] {
        FakeSettingsHost h;
        h.capabilities.readableScreen = true;
        return h;
    }();
    SettingsPageContext context() { return SettingsPageContext { .settings = &settings, .host = host }; }
};

// Every wrapped label shown is as tall as its lines are at its width.
void expectWrappedTextFits(const QWidget& window, const QString& what)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // `isVisibleTo` asks whether the label would show if the window did, so this also works
        // for a window that is not on screen, and labels on hidden pages are left out.
        if (label->isVisibleTo(&window) && label->wordWrap() && !label->text().isEmpty()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << what.toStdString() << ": " << label->text().toStdString();
        }
    }
}

// Whether anything is drawn in the image.
bool hasInk(const QImage& image)
{
    // Stops at the first pixel that is not fully transparent. An image without any pixels gives
    // false, so a missing icon fails the check too; an opaque background would count as ink, so
    // this suits icons and not grabbed widgets.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
        }
    }
    return false;
}

// The colour a symbol drawn in `colour` shows where it covers the whole pixel on `background`.
QColor composed(const QColor& colour, const QColor& background)
{
    // Each channel moves from the background towards the colour by the share `a`. White at half
    // opacity on black gives about 0.5 in each channel; at full opacity the result is the colour
    // itself.
    const float a = colour.alphaF();
    return QColor::fromRgbF(background.redF() + (colour.redF() - background.redF()) * a,
        background.greenF() + (colour.greenF() - background.greenF()) * a,
        background.blueF() + (colour.blueF() - background.blueF()) * a);
}

// The sum of the three channel differences, from 0 for equal colours to 765 between black and
// white. For example (10, 20, 30) and (13, 18, 30) are 3 + 2 + 0 = 5 apart.
int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

TEST(SettingsWindowTest, CtrlDigitsSwitchPagesAndStoreThePage)
{
    Fixture f;
    SettingsWindow window(f.context());
    // Emits the shortcut's signal instead of sending keys, so the window needs neither to be shown
    // nor to be active. Where no shortcut has the keys, nothing happens.
    const auto press = [&window](const QKeySequence& keys) {
        for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
            if (shortcut->key() == keys && shortcut->context() == Qt::WindowShortcut)
                emit shortcut->activated();
        }
    };
    press(QKeySequence(Qt::CTRL | Qt::Key_5));
    EXPECT_EQ(window.selectedPage(), SettingsPage::keys);
    EXPECT_EQ(f.store->stringValue(QStringLiteral("QuorvelSettingsLastPageID")), QStringLiteral("keys"));
    // There are seven pages, so this digit leads nowhere and the page chosen before must stay.
    press(QKeySequence(Qt::CTRL | Qt::Key_8));
    EXPECT_EQ(window.selectedPage(), SettingsPage::keys);
    press(QKeySequence(Qt::CTRL | Qt::Key_7));
    EXPECT_EQ(window.selectedPage(), SettingsPage::permissions);
}

TEST(SettingsWindowTest, ALegacyIndexAloneOpensKeys)
{
    Fixture f;
    // Only the number is stored, without a page name. Building the window has to turn the 2 into
    // the keys page and store its name under the other key.
    f.store->setInteger(QStringLiteral("QuorvelSettingsLastPage"), 2);
    SettingsWindow window(f.context());
    EXPECT_EQ(window.selectedPage(), SettingsPage::keys);
    EXPECT_EQ(f.store->stringValue(QStringLiteral("QuorvelSettingsLastPageID")), QStringLiteral("keys"));
}

TEST(SettingsWindowTest, OpeningStoresNothingThatDidNotChangeAndAMoveStoresTheNewFrame)
{
    // Counts the saves the window causes.
    class CountingStore final : public PreferenceStore {
    public:
        int saves = 0;

    protected:
        // Counts the call and drops the object, so nothing is written anywhere.
        void persist(const QJsonObject&) override { ++saves; }
    };
    const auto store = std::make_shared<CountingStore>();
    store->setString(QStringLiteral("QuorvelSettingsLastPageID"), QStringLiteral("capture"));
    // Where the frame starts, title bar included, and the size inside it; wider and taller than
    // the offscreen screen, so only its top left corner at the screen's keeps it where it is.
    store->setString(QLatin1StringView(SettingsWindow::frameDefaultsKey), QStringLiteral("0 0 1000 640"));
    SettingsModel settings(store, QProcessEnvironment());
    FakeSettingsHost host;
    // Taken after the test's own two values and the settings model, so that the later comparisons
    // count only what the window causes.
    const int saved = store->saves;

    SettingsWindow window(SettingsPageContext { .settings = &settings, .host = host });
    // Twice, so that both the first opening and a reopening of the same window are held to saving
    // nothing.
    for (int opening = 0; opening < 2; ++opening) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        window.close();
    }
    EXPECT_EQ(window.selectedPage(), SettingsPage::capture);
    EXPECT_EQ(QRect(window.pos(), window.size()), QRect(0, 0, 1000, 640));
    EXPECT_EQ(store->saves, saved) << "the page and the frame were stored as they were";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // From (0, 0) this leads to (25, 10) with the size untouched, hence "25 10 1000 640". The move
    // may cost one save, and the page change further down one more.
    window.move(window.pos() + QPoint(25, 10));
    QApplication::processEvents();
    EXPECT_EQ(store->stringValue(QLatin1StringView(SettingsWindow::frameDefaultsKey)),
        QStringLiteral("25 10 1000 640"));
    EXPECT_EQ(store->saves, saved + 1);
    window.selectPage(SettingsPage::keys);
    EXPECT_EQ(store->saves, saved + 2);
}

TEST(SettingsWindowTest, UntickingEveryModifierStoresAndShowsControl)
{
    Fixture f;
    SettingsWindow window(f.context());
    window.selectPage(SettingsPage::invocation);
    auto* page = qobject_cast<SettingsInvocationPage*>(window.currentPage());
    ASSERT_TRUE(page);
    // Each box is visited once, so a box that the page ticks again when the last one goes off
    // stays ticked.
    for (const auto& [modifier, box] : page->modifierButtons()) {
        if (box->isChecked())
            box->click();
    }
    EXPECT_EQ(
        f.settings.globalTriggerModifier(), GlobalTriggerModifierSet { GlobalTriggerModifier::control });
    EXPECT_TRUE(page->modifierButtons().first().second->isChecked());
    // A change made elsewhere reaches the open page.
    f.settings.setModifierTapOpensPanel(!f.settings.modifierTapOpensPanel());
    // Set on the model and not through the page: the open page has to follow without being
    // rebuilt, so its first box loses its tick.
    f.settings.setGlobalTriggerModifier({ GlobalTriggerModifier::command });
    EXPECT_FALSE(page->modifierButtons().first().second->isChecked());
}

// X11 leaves a chord another client holds with that client, whatever the session offers: switched
// on, the conflict-priority state says so in both languages, in the colour of the off state rather
// than the accent colour of a promise.
TEST(SettingsWindowTest, ThePriorityResponseStateSaysConflictsStayWithTheirOwner)
{
    struct Case {
        ResolvedAppLanguage language;
        bool sessionOffersXtestAndXinput2;
        const char* state;
    };
    const auto english = ResolvedAppLanguage::english;
    const auto chinese = ResolvedAppLanguage::simplifiedChinese;
    const Case cases[] = {
        { english, true, "On · X11 leaves conflicts with the current owner" },
        { english, false, "On · X11 leaves conflicts with the current owner" },
        { chinese, true, "已开启 · X11 下冲突快捷键仍归原占用者" },
        { chinese, false, "已开启 · X11 下冲突快捷键仍归原占用者" },
    };
    for (const Case& row : cases) {
        rendertest::LanguageScope scope(row.language);
        Fixture f;
        // Both capabilities take the row's value before the window is built. The expected text is
        // the same for either value, which is the point of having both rows.
        f.host.capabilities.xtest = f.host.capabilities.xinput2 = row.sessionOffersXtestAndXinput2;
        f.settings.setPriorityHotkeyResponse(false);
        SettingsWindow window(f.context());
        window.selectPage(SettingsPage::invocation);
        const auto* state = window.findChild<QLabel*>(QStringLiteral("priorityHotkeyState"));
        ASSERT_NE(state, nullptr);
        // Read while the setting is off, because this is the colour the label has to keep once the
        // setting is on.
        const QColor offColour = state->palette().color(QPalette::WindowText);
        // Changes the model only; the label of the open window has to follow by itself before its
        // text is read.
        f.settings.setPriorityHotkeyResponse(true);
        EXPECT_EQ(state->text(), QString::fromUtf8(row.state)) << row.sessionOffersXtestAndXinput2;
        EXPECT_EQ(state->palette().color(QPalette::WindowText), offColour) << row.state;
    }
}

TEST(SettingsWindowTest, RendersEveryPageAndGuideStepInBothLanguages)
{
    // Empty unless the variable is set. The pictures are then not saved, but each page and step is
    // still shown and checked.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    // As the application shows them: Fusion in the product's dark palette.
    const QPalette previousPalette = QApplication::palette();
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(ProductAppearance::darkPalette());
    for (const ResolvedAppLanguage language :
        { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
        // Set before the window and the guide are built, so that their texts are made in this
        // language. It holds for the whole process and is set back to English after the loop.
        L10n::setCurrent(language);
        const QString suffix
            = language == ResolvedAppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh");
        Fixture f;
        SettingsWindow window(f.context());
        window.show();
        for (const SettingsPage page : allCases<SettingsPage>()) {
            window.selectPage(page);
            QApplication::processEvents();
            const QPixmap shot = window.grab();
            EXPECT_FALSE(shot.isNull());
            // A page wider than the window makes the reader scroll sideways for its controls.
            const QScrollArea* scroll = window.findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
                << storedName(page).toStdString() << ' ' << suffix.toStdString();
            expectWrappedTextFits(window, storedName(page) + u' ' + suffix);
            if (!folder.isEmpty())
                shot.save(folder + QStringLiteral("/settings-%1-%2.png").arg(storedName(page), suffix));
        }
        // Allocated with `new` and ended by `close()`, without a delete here; the pointer is not
        // used after that.
        auto* guide = new OnboardingWindow(f.context());
        guide->show();
        for (int step = 0; step < OnboardingWindow::stepCount; ++step) {
            guide->showStep(static_cast<OnboardingWindow::Step>(step));
            QApplication::processEvents();
            // Steps count from 0 and the indicator from 1, so step 0 reads "1 / 7". The 7 is
            // written out here, so a change of `stepCount` has to be followed in this text.
            EXPECT_EQ(guide->stepIndicator()->text(), QStringLiteral("%1 / 7").arg(step + 1));
            if (!folder.isEmpty())
                guide->grab().save(folder + QStringLiteral("/guide-%1-%2.png").arg(step + 1).arg(suffix));
        }
        guide->close();
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
    QApplication::setStyle(previousStyle);
    QApplication::setPalette(previousPalette);
}

TEST(SettingsWindowTest, FinishingTheGuideRecordsVersionTwoAndEscapeRecordsNothing)
{
    Fixture f;
    {
        auto* guide = new OnboardingWindow(f.context());
        guide->show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Delivered straight to the guide and handled before the call returns, so neither focus
        // nor a wait is needed.
        QApplication::sendEvent(guide, &escape);
        EXPECT_FALSE(f.store->contains(QStringLiteral("OmbrilOnboardingVersion")));
    }
    auto* guide = new OnboardingWindow(f.context());
    guide->show();
    EXPECT_TRUE(f.settings.statsMenuBarTile());
    // Goes directly to the last step, where `next()` has no further page to turn to and finishes
    // the guide instead. That is what records the version and leaves the quota monitor enabled.
    guide->showStep(OnboardingWindow::Step::done);
    guide->next();
    EXPECT_EQ(f.store->integerValue(QStringLiteral("OmbrilOnboardingVersion")), 2);
    EXPECT_TRUE(f.settings.featureModuleState().isEnabled(FeatureModuleID::quotaMonitor));
}

// Return on a focused key tile of the guide acts on that key as Space does (the bind-a-key type
// choice opens for it); Return elsewhere turns the page.
TEST(SettingsWindowTest, ReturnOnAFocusedGuideKeyTileChoosesWhatTheKeyOpens)
{
    Fixture f;
    auto* guide = new OnboardingWindow(f.context());
    guide->show();
    guide->showStep(OnboardingWindow::Step::keys);
    for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return }) {
        // Looked up anew for each key instead of being kept while a pop-up opens and closes.
        auto* tile = guide->findChild<OnboardingKeyTile*>(QStringLiteral("onboardingKey-f"));
        ASSERT_NE(tile, nullptr);
        tile->setFocus();
        QTest::keyClick(tile, key);
        // The tile has to use up the key press: if Return also reached the guide, the page would
        // turn.
        EXPECT_EQ(guide->step(), OnboardingWindow::Step::keys) << key;
        QWidget* typeChoice = QApplication::activePopupWidget();
        EXPECT_NE(typeChoice, nullptr) << key;
        // Closed before the next key is tried; otherwise the second round could find the pop-up of
        // the first one and pass without having opened its own.
        if (typeChoice)
            typeChoice->close();
    }
    QTest::keyClick(guide, Qt::Key_Return);
    EXPECT_EQ(guide->step(), OnboardingWindow::Step::capture);
    guide->close();
}

namespace {

// One notch of the wheel turned towards the user over the middle of `target`; whether it took it.
bool turnWheel(QWidget* target, int notches = -1)
{
    const QPointF middle = QRectF(target->rect()).center();
    // Qt counts 120 units for one notch, so the default of -1 sends a vertical delta of -120. The
    // result is the event's accepted flag: a widget that ignores the wheel leaves the notch for
    // the page around it.
    QWheelEvent wheel(middle, target->mapToGlobal(middle), QPoint(),
        QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}

} // namespace

TEST(SettingsWindowTest, TheWheelOverAPopUpScrollsThePageAndChangesNoSetting)
{
    Fixture f;
    SettingsWindow window(f.context());
    window.show();
    // A copy made before the wheel is turned, to compare with the model's slots afterwards.
    const MenuBarFavoriteSlots favourites = f.settings.menuBarFavoriteSlots();
    auto* slot = window.findChild<QComboBox*>(QStringLiteral("favoriteSlot1"));
    ASSERT_NE(slot, nullptr);
    // Passing over the pop-up neither takes the focus nor the notch: the page under it scrolls.
    EXPECT_NE(slot->focusPolicy(), Qt::WheelFocus);
    // Several notches, so that a change that takes more than one step to show is caught as well.
    for (int notch = 0; notch < 3; ++notch)
        EXPECT_FALSE(turnWheel(slot));
    EXPECT_EQ(f.settings.menuBarFavoriteSlots().actionIDs(), favourites.actionIDs());

    window.selectPage(SettingsPage::capture);
    auto* page = qobject_cast<SettingsCapturePage*>(window.currentPage());
    ASSERT_NE(page, nullptr);
    const RecordingAfterAction after = f.settings.recordingAfterAction();
    for (QComboBox* popUp : page->findChildren<QComboBox*>())
        EXPECT_FALSE(turnWheel(popUp));
    EXPECT_EQ(f.settings.recordingAfterAction(), after);
    // No chooser may have been opened: the save folder's pop-up is among those the wheel has just
    // passed over.
    EXPECT_EQ(page->folderChooser(), nullptr);

    // With the focus the wheel chooses, but never runs "Choose Folder…".
    QComboBox* folder = page->saveFolderPopUp();
    window.activateWindow();
    // A widget has the focus only while its window is active, so the test waits here before it
    // relies on `hasFocus`.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    folder->setFocus();
    ASSERT_TRUE(folder->hasFocus());
    for (int notch = 0; notch < 3; ++notch)
        turnWheel(folder);
    EXPECT_EQ(page->folderChooser(), nullptr);
    // Even after three notches the first entry is still chosen, so the selection has not moved on
    // to the entry that opens a chooser.
    EXPECT_EQ(folder->currentIndex(), 0);
}

TEST(SettingsWindowTest, TheSidebarsAboutAndFeedbackButtonsReachTheirActions)
{
    Fixture f;
    QStringList reached;
    SettingsWindow window(f.context());
    QObject::connect(&window, &SettingsWindow::aboutRequested, [&] { reached.append(u"about"_qs); });
    QObject::connect(&window, &SettingsWindow::supportRequested, [&] { reached.append(u"support"_qs); });
    for (const L10nKey key : { L10nKey::settingsSidebarAbout, L10nKey::settingsSidebarFeedbackHelp }) {
        // Qt takes a single ampersand in a button's text as the mark of a shortcut letter, so a
        // literal one is doubled: "A & B" is stored as "A && B". The translation needs the same
        // change before the two are compared.
        const QString text = L10n::tr(key).replace(u'&', u"&&"_qs);
        for (QPushButton* button : window.sidebar()->findChildren<QPushButton*>()) {
            if (button->text() == text)
                button->click();
        }
    }
    // Compares the order and the number too, so a click that reached both actions, or one action
    // twice, would fail.
    EXPECT_EQ(reached, (QStringList { u"about"_qs, u"support"_qs }));
}

TEST(SettingsWindowTest, TheSelectedSegmentIsPlainToSee)
{
    const QPalette previousPalette = QApplication::palette();
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(ProductAppearance::darkPalette());
    {
        // The inner block destroys the control before the style and the palette are put back.
        SegmentedControl control({ u"System"_qs, u"English"_qs, u"简体中文"_qs });
        control.setSelectedIndex(1);
        control.show();
        QApplication::processEvents();
        const QImage shot = control.grab().toImage();
        // The fill just inside each segment's left edge, away from its text.
        QList<QColor> fills;
        for (const QPushButton* segment : control.findChildren<QPushButton*>())
            fills.append(shot.pixelColor(segment->geometry().left() + 4, segment->geometry().center().y()));
        ASSERT_EQ(fills.size(), 3);
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                + std::abs(a.blue() - b.blue());
        };
        // The middle segment is the selected one, and its fill must differ from both neighbours by
        // more than 120 of the 765 that lie between black and white.
        EXPECT_GT(distance(fills[1], fills[0]), 120);
        EXPECT_GT(distance(fills[1], fills[2]), 120);
    }
    QApplication::setStyle(previousStyle);
    QApplication::setPalette(previousPalette);
}

TEST(SettingsWindowTest, TheAllSetLinesStartInOneColumnInTheMiddle)
{
    Fixture f;
    auto* guide = new OnboardingWindow(f.context());
    guide->show();
    guide->showStep(OnboardingWindow::Step::done);
    QApplication::processEvents();
    const auto* entries = guide->findChild<QWidget*>(QStringLiteral("onboardingDoneEntries"));
    ASSERT_NE(entries, nullptr);
    const QList<QLabel*> lines = entries->findChildren<QLabel*>();
    ASSERT_EQ(lines.size(), 3);
    for (const QLabel* line : lines) {
        // Equal left edges make the column, and a width of at least the size hint means that no
        // line is cut short.
        EXPECT_EQ(line->x(), lines.first()->x()) << line->text().toStdString();
        EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
    }
    const int middle = entries->parentWidget()->width() / 2;
    // Halving an odd width drops a half pixel, for example 401 gives 200, and a rectangle's centre
    // is rounded as well; the 2 pixels allow for that.
    EXPECT_LE(std::abs(entries->geometry().center().x() - middle), 2);
    guide->close();
}

TEST(SettingsWindowTest, TheGuidesKeyPreviewShowsTheBoundActionsBadgeAndTheBareKeyElsewhere)
{
    std::optional<ActionBinding> badged;
    // Takes the first seed binding with both a usable key and a badge colour. Without the key
    // there would be no tile to look at, and without the colour nothing to count.
    for (const ActionBinding& binding : SeedBindings::seedBindings()) {
        if (!badged && DirectTriggerResolver::normalizedKey(binding.directKey)
            && ActionIcon::badgeColor(binding))
            badged = binding;
    }
    ASSERT_TRUE(badged);
    const QString key = *DirectTriggerResolver::normalizedKey(badged->directKey);
    OnboardingKeyGridView grid;
    // The grid gets this one binding only, so the other keys are bare.
    grid.update({ *badged });
    grid.show();
    QApplication::processEvents();
    const QColor badge = *ActionIcon::badgeColor(*badged);
    const auto badgePixels = [&badge](QWidget* tile) {
        const QImage shot = tile->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // The comparison applies to the whole sum and adds 1 where it holds. Being less
                // than 30 away counts as the badge's colour, which allows for slight differences
                // in drawing.
                count += std::abs(pixel.red() - badge.red()) + std::abs(pixel.green() - badge.green())
                        + std::abs(pixel.blue() - badge.blue())
                    < 30;
            }
        }
        return count;
    };
    QWidget* bound = grid.findChild<QWidget*>(QStringLiteral("onboardingKey-") + key);
    ASSERT_NE(bound, nullptr);
    // More than 200 pixels means a filled area, not a few pixels that happen to come close to the
    // colour.
    EXPECT_GT(badgePixels(bound), 200) << key.toStdString();
    EXPECT_EQ(bound->toolTip(), L10n::displayTitle(*badged, L10n::current()));
    // Some key other than the bound one: "q", or "w" if the badge sits on "q".
    const QString other = key == u"q"_qs ? u"w"_qs : u"q"_qs;
    QWidget* unbound = grid.findChild<QWidget*>(QStringLiteral("onboardingKey-") + other);
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(badgePixels(unbound), 0);
    EXPECT_EQ(unbound->toolTip(), L10n::tr(L10nKey::settingsKeyTileBindTooltipFormat, other.toUpper()));
}

namespace {

// Reports whatever `shown` holds and completes the other calls at once, so the test does not touch
// the session's login items.
struct FixedLoginService : LaunchAtLoginServicing {
    LaunchAtLoginStatus shown = LaunchAtLoginStatus::enabled;
    LaunchAtLoginStatus status() const override { return shown; }
    std::optional<QString> registerItem() override { return std::nullopt; }
    void unregisterItem(Completion completion) override { completion(std::nullopt); }
    void openLoginItemSettings() override { }
};

} // namespace

TEST(SettingsWindowTest, TheLaunchAtLoginStatusLineGetsTheHeightOfItsWrappedText)
{
    const QPalette previousPalette = QApplication::palette();
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(ProductAppearance::darkPalette());
    // Covers both answers of the callback that tells the toggle whether the application is
    // installed, each in every render language.
    for (const bool installed : { false, true }) {
        for (const auto& [language, tag] : rendertest::languages) {
            rendertest::LanguageScope scope(language);
            Fixture f;
            FixedLoginService service;
            // The third argument drops the function it is given, so work that the toggle puts off
            // does not run during the test.
            LaunchAtLoginToggle toggle(
                service, [installed] { return installed; }, [](double, std::function<void()>) {},
                [](const QString&) {});
            toggle.refresh();
            SettingsPageContext context = f.context();
            // The context holds a plain pointer. The service and the toggle are declared before
            // the window, so they are still there when it is destroyed.
            context.launchAtLogin = &toggle;
            SettingsWindow window(context);
            window.show();
            window.selectPage(SettingsPage::general);
            QApplication::processEvents();
            const auto* status = window.findChild<QLabel*>(QStringLiteral("launchAtLoginStatus"));
            ASSERT_NE(status, nullptr);
            // Taken from the toggle's own presentation, so the check holds whichever text the
            // installed flag leads to.
            EXPECT_EQ(status->text(), L10n::tr(toggle.presentation().statusKey));
            expectWrappedTextFits(window, QStringLiteral("launch at login ") + QLatin1StringView(tag));
            window.grab().save(screenshotPath(
                QStringLiteral("settings-launch-at-login-%1-%2").arg(installed).arg(QLatin1StringView(tag))));
        }
    }
    QApplication::setStyle(previousStyle);
    QApplication::setPalette(previousPalette);
}

TEST(SettingsWindowTest, TheDefaultSaveFolderItemNamesWhereRecordingsGo)
{
    QTemporaryDir home;
    const QString desktop = QDir(home.path()).filePath(u"Desktop"_qs);
    const QString videos = QDir(home.path()).filePath(u"Videos"_qs);
    struct Step {
        const QString* made; // the folder made before the step, if any
        L10nKey item;
    };
    // The steps build on one another. With neither folder the home item shows, once Videos exists
    // its item shows, and once Desktop exists as well Desktop wins over Videos.
    const Step steps[] = {
        { nullptr, L10nKey::settingsRecordingSaveDirHome },
        { &videos, L10nKey::settingsRecordingSaveDirVideos },
        { &desktop, L10nKey::settingsRecordingSaveDirDesktop },
    };
    for (const auto& [language, name] : rendertest::languages) {
        const rendertest::LanguageScope scope(language);
        // Removes what the previous language's steps made; otherwise the first step would find the
        // folders and could not show the home item.
        QDir(desktop).removeRecursively();
        QDir(videos).removeRecursively();
        for (const Step& step : steps) {
            if (step.made) {
                ASSERT_TRUE(QDir().mkpath(*step.made));
            }
            Fixture f;
            // Worked out anew in each step, after the folder was made and before the window asks
            // the host for it.
            f.host.defaultPlace = RecordingSaveFolder::defaultPlace(desktop, videos);
            SettingsWindow window(f.context());
            window.selectPage(SettingsPage::capture);
            auto* page = qobject_cast<SettingsCapturePage*>(window.currentPage());
            ASSERT_NE(page, nullptr);
            // The default place is the first entry, and with no folder chosen it is also the
            // current one.
            EXPECT_EQ(page->saveFolderPopUp()->itemText(0), L10n::tr(step.item)) << name;
            EXPECT_EQ(page->saveFolderPopUp()->currentIndex(), 0) << name;
        }
    }
}

TEST(SettingsWindowTest, ALongGroupTitleOnTheKeysPageEndsInAnEllipsisWithinThePage)
{
    for (const auto& [language, name] : rendertest::languages) {
        const rendertest::LanguageScope scope(language);
        Fixture f;
        ActionBinding group;
        group.id = u"user-q-group"_qs;
        group.kind = ActionBindingKind::appGroup;
        // Repeated so that the title is far wider than the 560 pixels allowed below.
        group.title
            = u"Text Editor + Terminal + Files + Web Browser + Calculator + Image Viewer + Music Player"_qs
                  .repeated(2);
        group.subtitle = u"App group"_qs;
        group.trigger = group.title.toLower();
        group.directKey = u"q"_qs;
        group.target = AppGroupTarget::encode(
            { u"/usr/share/applications/a.desktop"_qs, u"/usr/share/applications/b.desktop"_qs });
        f.host.bindingList = { group };
        SettingsWindow window(f.context());
        window.show(SettingsPage::keys);
        auto* keys = qobject_cast<SettingsKeysPage*>(window.currentPage());
        ASSERT_NE(keys, nullptr);
        keys->selectKey(u"q"_qs);
        QApplication::processEvents();
        const auto* title = keys->findChild<QLabel*>(u"keyDetailTitle"_qs);
        ASSERT_NE(title, nullptr) << name;
        EXPECT_TRUE(title->text().endsWith(group.title)) << name; // the whole text, for a screen reader
        EXPECT_LE(title->width(), 560) << name;
        // Maps the label's right edge into the page, and then into the window, to show that it
        // ends inside both. The width limit alone would not notice a label that starts too far to
        // the right.
        EXPECT_LE(title->mapTo(keys, QPoint(title->width(), 0)).x(), keys->width()) << name;
        EXPECT_LE(title->mapTo(&window, QPoint(title->width(), 0)).x(), window.width()) << name;
        EXPECT_TRUE(
            window.grab().save(screenshotPath(u"settings-keys-long-group-"_qs + QLatin1String(name))));
    }
}

TEST(SettingsWindowTest, EverySidebarPageAndButtonHasASymbolAndTheHeaderTheProductIcon)
{
    SettingsSidebar sidebar;
    const QListWidget* pages = sidebar.pageList();
    ASSERT_EQ(pages->count(), 7);
    for (int row = 0; row < pages->count(); ++row) {
        // An icon can hold a different picture for each mode, so the one for a selected row is
        // checked separately.
        for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Selected })
            EXPECT_TRUE(hasInk(pages->item(row)->icon().pixmap(16, mode).toImage())) << row << ' ' << mode;
    }
    const QList<QPushButton*> buttons = sidebar.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (const QPushButton* button : buttons)
        EXPECT_TRUE(hasInk(button->icon().pixmap(16).toImage())) << button->text().toStdString();
    const auto* brand = sidebar.findChild<QLabel*>(u"settingsSidebarBrandIcon"_qs);
    ASSERT_NE(brand, nullptr);
    // Measured independently of the screen's scale: a pixmap of 72 by 72 pixels at a ratio of 2
    // also counts as 36 by 36.
    EXPECT_EQ(brand->pixmap().deviceIndependentSize(), QSizeF(36, 36));
    EXPECT_TRUE(hasInk(brand->pixmap().toImage()));
    EXPECT_EQ(brand->accessibleName(), u"Ombril"_qs);
}

TEST(SettingsWindowTest, OnlyTheSelectedSidebarRowsSymbolIsInTheLabelColour)
{
    const QPalette previousPalette = QApplication::palette();
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(ProductAppearance::darkPalette());
    {
        SettingsSidebar sidebar;
        // Sized by hand, as there is no window around the sidebar to give it a width and a height.
        sidebar.resize(184, 640);
        sidebar.show();
        QListWidget* pages = sidebar.pageList();
        // Two pages in turn, so that the rows of both are seen selected as well as not selected.
        for (const SettingsPage selected : { SettingsPage::general, SettingsPage::capture }) {
            sidebar.select(selected);
            QApplication::processEvents();
            const QImage shot = sidebar.grab().toImage();
            for (int row = 0; row < pages->count(); ++row) {
                // The row's rectangle is given within the list's viewport, while the picture is of
                // the whole sidebar, so it is moved by the viewport's position there.
                const QRect cell = pages->visualItemRect(pages->item(row))
                                       .translated(pages->viewport()->mapTo(&sidebar, QPoint()));
                // Sampled near the row's left edge, before the symbol. In the selected row this is
                // the highlight and not the plain sidebar, so each row is compared with its own
                // background.
                const QColor background = shot.pixelColor(cell.left() + 3, cell.center().y());
                const auto inked
                    = [&](int x, int y) { return colourDistance(shot.pixelColor(x, y), background) > 30; };
                // The symbol is the row's first mark, ending where three clear columns part it
                // from the title.
                QColor strongest = background;
                int clearColumns = 0;
                bool symbolStarted = false;
                // Inside the row's rounded background, as high as a symbol is.
                for (int x = cell.left() + 3; x <= cell.right() && clearColumns < 3; ++x) {
                    bool columnInked = false;
                    // Looks at 19 pixels, nine above and nine below the middle.
                    for (int y = cell.center().y() - 9; y <= cell.center().y() + 9; ++y) {
                        if (!inked(x, y))
                            continue;
                        columnInked = true;
                        // Keeps the pixel farthest from the background. Pixels on a symbol's edge
                        // are mixed with the background and lie closer to it, so the farthest one
                        // is fully covered and shows the symbol's own colour.
                        if (colourDistance(shot.pixelColor(x, y), background)
                            > colourDistance(strongest, background))
                            strongest = shot.pixelColor(x, y);
                    }
                    symbolStarted = symbolStarted || columnInked;
                    // Clear columns count only after the first inked one, and ink sets the count
                    // back to 0. For clear, ink, clear, clear, ink, clear, clear, clear the count
                    // runs 0, 0, 1, 2, 0, 1, 2, 3 and the scan stops there, so a gap of two inside
                    // a symbol does not end it.
                    clearColumns = columnInked ? 0 : clearColumns + (symbolStarted ? 1 : 0);
                }
                // Relies on the rows being in the order of the `SettingsPage` values.
                const bool isSelected = row == static_cast<int>(selected);
                // The label colours can be partly transparent, so they are blended with the row's
                // background before being compared with a drawn pixel.
                const QColor expected
                    = composed(isSelected ? QApplication::palette().color(QPalette::WindowText)
                                          : ProductAppearance::secondaryLabelColour(),
                        background);
                EXPECT_LE(colourDistance(strongest, expected), 24)
                    << storedName(selected).toStdString() << " selected, row " << row << ": "
                    << strongest.name().toStdString() << " for " << expected.name().toStdString();
            }
        }
    }
    QApplication::setStyle(previousStyle);
    QApplication::setPalette(previousPalette);
}

namespace {

// The action must be a known built-in one, since its title is used without a check. The title is
// the English one whatever the current language, and the key in the id keeps bindings on different
// keys apart.
ActionBinding builtInOnKey(const QString& key, const QString& action)
{
    ActionBinding binding;
    binding.id = u"user-"_qs + key;
    binding.kind = ActionBindingKind::builtInAction;
    binding.target = action;
    binding.title = *L10n::builtInActionTitle(action, ResolvedAppLanguage::english);
    binding.subtitle = u"Built-in"_qs;
    binding.trigger = action.toLower();
    binding.directKey = key;
    return binding;
}

// The settings window over a host that takes every list, as the dark application draws it.
struct ShownSettings : Fixture {
    // These two are set before the constructor's body runs, so they hold the look from before it
    // is changed.
    QPalette previousPalette = QApplication::palette();
    QString previousStyle = QApplication::style()->name();
    std::unique_ptr<SettingsWindow> window;
    SettingsKeysPage* keys = nullptr;

    ShownSettings(const QList<ActionBinding>& bindings, SettingsPage page)
    {
        QApplication::setStyle(u"Fusion"_qs);
        QApplication::setPalette(ProductAppearance::darkPalette());
        // Set before the window exists, so that a list it hands over is taken and shows up in
        // `host.bindingList`.
        host.takesBindings = true;
        host.bindingList = bindings;
        window = std::make_unique<SettingsWindow>(context());
        window->show(page);
        // Stays null when the window opens on another page, so tests of the keys page check it
        // first.
        keys = qobject_cast<SettingsKeysPage*>(window->currentPage());
    }
    ~ShownSettings()
    {
        // The window goes first, while the dark style is still set and the settings and host it
        // uses still exist. Left to the members' own destruction it would still be there when the
        // style changes.
        window.reset();
        QApplication::setStyle(previousStyle);
        QApplication::setPalette(previousPalette);
    }
};

} // namespace

TEST(SettingsWindowTest, ADoubleTapAssignmentDropsTheKeySelectionAndLeavesTheStatusLineAsItWas)
{
    ShownSettings f(
        { builtInOnKey(u"c"_qs, u"openCalculator"_qs), builtInOnKey(u"d"_qs, u"openCalendar"_qs) },
        SettingsPage::keys);
    ASSERT_NE(f.keys, nullptr);
    // Removing C puts a text in the status line, and selecting D afterwards gives the assignment a
    // selection to drop. Without these steps the two last checks would prove nothing.
    f.keys->selectKey(u"c"_qs);
    f.keys->removeSelectedKey();
    ASSERT_EQ(f.keys->statusLabel()->text(), u"Removed C."_qs);
    f.keys->selectKey(u"d"_qs);
    ASSERT_EQ(f.keys->editor().selectedKey(), u"d"_qs);

    const std::optional<KeyGridBindingDraft> url = KeyGridBindingDraft::url(u"https://example.org"_qs);
    ASSERT_TRUE(url);
    const std::optional<QList<ActionBinding>> assigned
        = DoubleTapAssignment::assign(*url, u"optionLeft"_qs, f.host.bindingList);
    ASSERT_TRUE(assigned);
    // Emitted by the test in place of an edit on the board, so what is checked is how the page
    // handles the new list.
    emit f.keys->doubleTapBoard()->applyBindingsRequested(*assigned);

    // The binding on D and the new one for the address; C was removed earlier.
    EXPECT_EQ(f.host.bindingList.size(), 2);
    EXPECT_EQ(f.keys->doubleTapBoard()->targetButton(u"optionLeft"_qs)->text(), u"example.org"_qs);
    EXPECT_EQ(f.keys->editor().selectedKey(), std::nullopt);
    EXPECT_EQ(f.keys->statusLabel()->text(), u"Removed C."_qs);
}

TEST(SettingsWindowTest, TheKeyDetailsStartWithTheBindingsIconBesideTheTitleAndSubtitle)
{
    for (const auto& [language, name] : rendertest::languages) {
        const rendertest::LanguageScope scope(language);
        ShownSettings f({ builtInOnKey(u"c"_qs, u"openCalculator"_qs) }, SettingsPage::keys);
        ASSERT_NE(f.keys, nullptr);
        f.keys->selectKey(u"c"_qs);
        QApplication::processEvents();
        const auto* icon = f.keys->findChild<QLabel*>(u"keyDetailIcon"_qs);
        const auto* title = f.keys->findChild<QLabel*>(u"keyDetailTitle"_qs);
        ASSERT_TRUE(icon && title) << name;
        // The label and its picture are measured separately, since a label can be larger than the
        // pixmap it shows.
        EXPECT_EQ(icon->size(), QSize(24, 24)) << name;
        EXPECT_EQ(icon->pixmap().deviceIndependentSize(), QSizeF(24, 24)) << name;
        EXPECT_TRUE(hasInk(icon->pixmap().toImage())) << name;
        // Then the title and subtitle, 8 points on, the icon centred beside the two lines.
        const QRect iconAt(icon->mapTo(f.keys, QPoint()), icon->size());
        const QPoint titleAt = title->mapTo(f.keys, QPoint());
        // `right()` is the last pixel inside the rectangle, so 1 is added to reach its edge and
        // then the gap of 8. An icon starting at 20 ends at 43, which puts the title at 20 + 24 +
        // 8 = 52.
        EXPECT_EQ(titleAt.x(), iconAt.right() + 1 + 8) << name;
        EXPECT_LT(iconAt.top(), titleAt.y() + title->height()) << name;
        EXPECT_TRUE(f.window->grab().save(screenshotPath(u"settings-keys-detail-"_qs + QLatin1String(name))));
    }
}

TEST(SettingsWindowTest, TheFavouritePopUpsShowEveryActionWithItsIconIndentedUnderItsSection)
{
    for (const auto& [language, name] : rendertest::languages) {
        const rendertest::LanguageScope scope(language);
        ShownSettings f({}, SettingsPage::general);
        auto* slot = f.window->findChild<QComboBox*>(u"favoriteSlot1"_qs);
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(qobject_cast<PickerRowDelegate*>(slot->itemDelegate()), nullptr)
            << "drawn as the pickers are";
        int actions = 0;
        int sections = 0;
        for (int index = 0; index < slot->count(); ++index) {
            if (slot->itemData(index, PickerRowDelegate::sectionRole).toBool())
                ++sections;
            // Rows without an id, such as the section headings, are no actions and are not counted
            // as such.
            const QString id = slot->itemData(index, Qt::UserRole).toString();
            if (id.isEmpty())
                continue;
            ++actions;
            EXPECT_TRUE(hasInk(slot->itemIcon(index).pixmap(20).toImage())) << id.toStdString();
            EXPECT_TRUE(slot->itemData(index, PickerRowDelegate::symbolIconRole).toBool())
                << id.toStdString();
        }
        // Fixed totals, so an action or a section added to the pop-up has to be added here as
        // well.
        EXPECT_EQ(sections, 3) << name;
        EXPECT_EQ(actions, 10) << name;

        // Chosen before the pop-up opens, so that its picture shows a list with a current action.
        slot->setCurrentIndex(slot->findData(u"openCalculator"_qs, Qt::UserRole));
        slot->showPopup();
        QApplication::processEvents();
        // The open list lives in a window of its own, so that window is grabbed; a picture of the
        // settings window would not include it.
        QWidget* list = slot->view()->window();
        ASSERT_TRUE(list->isVisible());
        EXPECT_TRUE(list->grab().save(screenshotPath(u"settings-favourite-popup-"_qs + QLatin1String(name))));
        slot->hidePopup();
        EXPECT_TRUE(f.window->grab().save(screenshotPath(u"settings-general-"_qs + QLatin1String(name))));
    }
}
