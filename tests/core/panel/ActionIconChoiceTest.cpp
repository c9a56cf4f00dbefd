/*
 * Checks which symbol, badge colour or application icon stands for a binding. The choice follows
 * the binding's kind first; built-in actions and application groups are then told apart by their
 * target. Bindings of the application kind take the other path: they carry a file path, with the
 * home folder filled in, and no badge.
 */
#include "core/panel/ActionIconChoice.h"

#include "core/actions/AppGroupTarget.h"

#include "PanelTestBindings.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace quorvel;
using test::panelBinding;

TEST(ActionIconChoice, SymbolAndBadgeFollowKindAndAction)
{
    using enum ActionBadgeColor;
    // An empty badge does not mean that no badge is expected: it accepts any colour, as long as
    // there is one.
    struct Case {
        ActionBindingKind kind;
        QString target;
        QString symbol;
        std::optional<ActionBadgeColor> badge;
    };
    const QString linksOnly = AppGroupTarget::encode({ "https://example.org", "https://example.com/a" });
    // A single entry that is no link is enough to make the group show the grid instead of the
    // globe.
    const QString mixed
        = AppGroupTarget::encode({ "https://example.org", "/usr/share/applications/x.desktop" });
    // An unknown built-in action falls back to a gray bolt. The empty group is a case of its own:
    // it holds nothing but links only in the sense that it holds nothing, and it must still get
    // the grid.
    const Case cases[] = {
        { ActionBindingKind::folder, "~/Music", "folder", blue },
        { ActionBindingKind::url, "https://example.org", "globe", teal },
        { ActionBindingKind::shellScript, "/tmp/run.sh", "terminal", darkGray },
        { ActionBindingKind::builtInAction, "openCalculator", "plus.forwardslash.minus", std::nullopt },
        { ActionBindingKind::builtInAction, "noSuchAction", "bolt", gray },
        { ActionBindingKind::appGroup, linksOnly, "globe", teal },
        { ActionBindingKind::appGroup, mixed, "square.grid.2x2", indigo },
        { ActionBindingKind::appGroup, AppGroupTarget::encode({}), "square.grid.2x2", indigo },
    };
    for (const Case& c : cases) {
        const ActionIconChoice choice = ActionIconChoice::forBinding(panelBinding(c.kind, "T", c.target));
        EXPECT_EQ(choice.symbolName, c.symbol) << c.target.toStdString();
        EXPECT_FALSE(choice.isApplication());
        if (c.badge)
            EXPECT_EQ(choice.badgeColor, c.badge) << c.target.toStdString();
        else
            EXPECT_TRUE(choice.badgeColor.has_value()); // the catalogue's tint, whichever it is
    }
}

TEST(ActionIconChoice, ApplicationsShowTheirOwnIconWithoutBadge)
{
    // The leading "~/" is replaced by the home folder, so the path can be compared with an
    // absolute one.
    const ActionIconChoice choice
        = ActionIconChoice::forBinding(panelBinding(ActionBindingKind::app, "Tool", "~/Apps/tool.desktop"));
    EXPECT_TRUE(choice.isApplication());
    EXPECT_EQ(choice.applicationPath, QDir::homePath() + "/Apps/tool.desktop");
    EXPECT_FALSE(choice.badgeColor.has_value());

    // "~user/..." names another user's home: left as it is.
    EXPECT_EQ(ActionIconChoice::forBinding(panelBinding(ActionBindingKind::app, "X", "~bob/x.desktop"))
                  .applicationPath,
        "~bob/x.desktop");
}
