#include "app/settings/SettingsWindow.h"
#include "app/settings/OnboardingWindow.h"
#include "app/settings/SettingsInvocationPage.h"
#include "app/views/ProductAppearance.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct Fixture {
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
    SettingsModel settings { store, QProcessEnvironment() };
    SettingsPageContext context()
    {
        SettingsPageContext c;
        c.settings = &settings;
        c.desktopCapabilities = [] {
            DesktopCapabilities d;
            d.readableScreen = true;
            return d;
        };
        return c;
    }
};

} // namespace

TEST(SettingsWindowTest, CtrlDigitsSwitchPagesAndStoreThePage)
{
    Fixture f;
    SettingsWindow window(f.context());
    const auto press = [&window](const QKeySequence& keys) {
        for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
            if (shortcut->key() == keys && shortcut->context() == Qt::WindowShortcut)
                emit shortcut->activated();
        }
    };
    press(QKeySequence(Qt::CTRL | Qt::Key_5));
    EXPECT_EQ(window.selectedPage(), SettingsPage::keys);
    EXPECT_EQ(f.store->stringValue(QStringLiteral("QuorvelSettingsLastPageID")), QStringLiteral("keys"));
    press(QKeySequence(Qt::CTRL | Qt::Key_8));
    EXPECT_EQ(window.selectedPage(), SettingsPage::keys);
    press(QKeySequence(Qt::CTRL | Qt::Key_7));
    EXPECT_EQ(window.selectedPage(), SettingsPage::permissions);
}

TEST(SettingsWindowTest, ALegacyIndexAloneOpensKeys)
{
    Fixture f;
    f.store->setInteger(QStringLiteral("QuorvelSettingsLastPage"), 2);
    SettingsWindow window(f.context());
    EXPECT_EQ(window.selectedPage(), SettingsPage::keys);
    EXPECT_EQ(f.store->stringValue(QStringLiteral("QuorvelSettingsLastPageID")), QStringLiteral("keys"));
}

TEST(SettingsWindowTest, UntickingEveryModifierStoresAndShowsControl)
{
    Fixture f;
    SettingsWindow window(f.context());
    window.selectPage(SettingsPage::invocation);
    auto* page = qobject_cast<SettingsInvocationPage*>(window.currentPage());
    ASSERT_TRUE(page);
    for (const auto& [modifier, box] : page->modifierButtons()) {
        if (box->isChecked())
            box->click();
    }
    EXPECT_EQ(
        f.settings.globalTriggerModifier(), GlobalTriggerModifierSet { GlobalTriggerModifier::control });
    EXPECT_TRUE(page->modifierButtons().first().second->isChecked());
    // A change made elsewhere reaches the open page.
    f.settings.setModifierTapOpensPanel(!f.settings.modifierTapOpensPanel());
    f.settings.setGlobalTriggerModifier({ GlobalTriggerModifier::command });
    EXPECT_FALSE(page->modifierButtons().first().second->isChecked());
}

TEST(SettingsWindowTest, RendersEveryPageAndGuideStepInBothLanguages)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    // As the application shows them: Fusion in the product's dark palette.
    const QPalette previousPalette = QApplication::palette();
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(ProductAppearance::darkPalette());
    for (const ResolvedAppLanguage language :
        { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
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
            if (!folder.isEmpty())
                shot.save(folder + QStringLiteral("/settings-%1-%2.png").arg(storedName(page), suffix));
        }
        auto* guide = new OnboardingWindow(f.context());
        guide->show();
        for (int step = 0; step < OnboardingWindow::stepCount; ++step) {
            guide->showStep(static_cast<OnboardingWindow::Step>(step));
            QApplication::processEvents();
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
        QApplication::sendEvent(guide, &escape);
        EXPECT_FALSE(f.store->contains(QStringLiteral("OmbrilOnboardingVersion")));
    }
    auto* guide = new OnboardingWindow(f.context());
    guide->show();
    EXPECT_TRUE(f.settings.statsMenuBarTile());
    guide->showStep(OnboardingWindow::Step::done);
    guide->next();
    EXPECT_EQ(f.store->integerValue(QStringLiteral("OmbrilOnboardingVersion")), 2);
    EXPECT_TRUE(f.settings.featureModuleState().isEnabled(FeatureModuleID::quotaMonitor));
}
