#include "app/panel/PanelWindowView.h"
#include "app/settings/OnboardingKeyGridView.h"
#include "app/settings/OnboardingKeyTile.h"
#include "app/settings/OnboardingWindow.h"
#include "app/settings/SettingsWiring.h"
#include "x11/kit/ComposedPanel.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>

#include <functional>

// The first-run guide opened over the shown launcher panel, as at a first launch, on a real X11
// desktop (Xvfb + openbox), driven by real keys and clicks: a tile's bind menu closed with Escape
// gives the keys back to the guide, which stays in front, and the panel's keys run nothing.
using namespace quorvel;
using namespace x11kit;

namespace {

OnboardingWindow* openGuide(ComposedPanel& f)
{
    f.environment->settingsWindows().showOnboarding(&f.panel().view());
    OnboardingWindow* guide = nullptr;
    (void)waitFor([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            guide = guide ? guide : qobject_cast<OnboardingWindow*>(window);
        return guide && guide->isActiveWindow() && activeWindow() == guide->winId();
    });
    return guide;
}

bool guideHasTheKeys(OnboardingWindow* guide)
{
    return guide->isActiveWindow() && activeWindow() == guide->winId();
}

QMenu* openMenu()
{
    QMenu* menu = nullptr;
    (void)waitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->objectName() == QStringLiteral("BindingTypePickerMenu");
    });
    return menu;
}

// A tile with nothing bound, and not `taken`.
OnboardingKeyTile* unboundTile(ComposedPanel& f, OnboardingKeyGridView& grid, const QString& taken)
{
    QSet<QString> bound { taken };
    for (const ActionBinding& binding : f.panel().state().allBindings)
        bound.insert(binding.directKey.value_or(QString()).toLower());
    for (const QChar key : QStringLiteral("qwertyuiopasdfghjklzxcvbnm")) {
        if (!bound.contains(QString(key)))
            return grid.tile(QString(key));
    }
    return nullptr;
}

struct WayIn {
    const char* name;
    // Opens the bind menu of a tile of the shown keys step; false when no tile took the keys.
    std::function<bool(ComposedPanel&, OnboardingKeyGridView&)> open;
};

bool tabThen(const char* press)
{
    key(QStringLiteral("Tab"));
    if (!waitFor([] { return qobject_cast<OnboardingKeyTile*>(QApplication::focusWidget()) != nullptr; }))
        return false;
    key(QLatin1StringView(press));
    return true;
}

} // namespace

TEST(GuideKeepsTheKeys, EscapeInATilesBindMenuLeavesTheKeysWithTheGuideInFront)
{
    const QString panelKey = QStringLiteral("u");
    const QList<WayIn> ways {
        { "Tab and Space", [](ComposedPanel&, OnboardingKeyGridView&) { return tabThen("space"); } },
        { "Tab and Return", [](ComposedPanel&, OnboardingKeyGridView&) { return tabThen("Return"); } },
        { "a click on an unbound tile",
            [&](ComposedPanel& f, OnboardingKeyGridView& grid) {
                OnboardingKeyTile* tile = unboundTile(f, grid, panelKey);
                if (!tile)
                    return false;
                clickAt(tile->mapToGlobal(tile->rect().center()), 1);
                return true;
            } },
    };
    for (const WayIn& way : ways) {
        SCOPED_TRACE(way.name);
        ComposedPanel f;
        ActionBinding site;
        site.id = QStringLiteral("site");
        site.kind = ActionBindingKind::url;
        site.title = QStringLiteral("Example site");
        site.target = QStringLiteral("https://example.org/u");
        site.directKey = panelKey;
        f.panel().applyBindings(f.panel().state().allBindings + QList { site }, false);
        ASSERT_TRUE(f.showActive());
        OnboardingWindow* guide = openGuide(f);
        ASSERT_NE(guide, nullptr) << "active window " << activeWindow();

        // Welcome, then the trigger step: the keys step is the third.
        key(QStringLiteral("Return Return"));
        OnboardingKeyGridView* grid = nullptr;
        ASSERT_TRUE(waitFor([&] {
            grid = guide->findChild<OnboardingKeyGridView*>(QStringLiteral("onboardingKeyGrid"));
            return grid && grid->isVisible();
        }));
        ASSERT_TRUE(way.open(f, *grid));
        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr) << "no bind menu opened";

        key(QStringLiteral("Escape"));
        ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_TRUE(waitFor([&] { return guideHasTheKeys(guide); })) << "active window " << activeWindow();
        EXPECT_TRUE(holdsFor([&] { return guideHasTheKeys(guide); }, 1000))
            << "active window " << activeWindow() << ", the panel is " << f.panel().view().winId();
        key(panelKey);
        EXPECT_TRUE(holdsFor([&] { return f.openLog().isEmpty(); }, 1000)) << "the panel ran its binding";
        EXPECT_TRUE(guideHasTheKeys(guide));
        guide->close();
    }
}
