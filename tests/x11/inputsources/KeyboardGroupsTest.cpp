/*
 * Checks search switching on the X server's own keyboard groups. setLayouts() changes the real
 * keyboard map of the session, the sources from DesktopInputSources name each group by its index
 * and layout, and a SearchInputSourceController moves to the Latin group and back. The map belongs
 * to the X server and outlives a test, so each switching test sets its layouts first.
 */
#include "core/triggers/SearchInputSourceController.h"
#include "platform/dbus/DesktopInputSources.h"
#include "platform/x11/X11KeyboardGroups.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

void setLayouts(const QString& layouts)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), { QStringLiteral("-layout"), layouts }), 0);
}

} // namespace

TEST(KeyboardGroups, LayoutsAreReadFromTheRulesNames)
{
    struct Case {
        QByteArray rulesNames;
        QStringList layouts;
    };
    // The fields are separated by NUL bytes, so each length is given: without it QByteArray would
    // stop after "evdev". The third field holds the layouts, and "de, fr ," gives de and fr, with
    // the spaces trimmed and the empty last entry dropped.
    const Case cases[] = {
        { QByteArray("evdev\0pc105\0us,ru\0,\0grp:alt_shift_toggle\0", 39), { "us", "ru" } },
        { QByteArray("evdev\0pc105\0us\0\0\0", 17), { "us" } },
        { QByteArray("evdev\0pc105\0de, fr ,\0\0\0", 23), { "de", "fr" } },
        { QByteArray("evdev\0", 6), {} },
    };
    for (const Case& row : cases)
        EXPECT_EQ(X11KeyboardGroups::layoutsOfRulesNames(row.rulesNames), row.layouts)
            << row.rulesNames.toStdString();
}

TEST(KeyboardGroups, SearchOnACyrillicGroupTypesWithTheLatinOneAndGoesBack)
{
    setLayouts(QStringLiteral("us,ru"));
    std::shared_ptr<KeyboardInputSources> sources = DesktopInputSources::create();
    // The number is the group's place in the list: in "us,ru" us is 0 and ru is 1.
    const InputSourceSnapshot russian { QStringLiteral("xkb:1:ru"), false };
    const InputSourceSnapshot latin { QStringLiteral("xkb:0:us"), true };
    // Starting on the Latin group would leave search nothing to switch.
    ASSERT_TRUE(sources->select(russian.id));
    EXPECT_EQ(sources->current(), russian);
    EXPECT_EQ(sources->asciiCandidate(), latin);

    SearchInputSourceController controller(sources, [] { return true; });
    controller.enterSearch();
    EXPECT_EQ(sources->current(), latin);
    controller.exitSearch();
    EXPECT_EQ(sources->current(), russian);
    EXPECT_FALSE(sources->select(QStringLiteral("xkb:2:de")));

    (void)sources->select(latin.id);
}

TEST(KeyboardGroups, LayoutsChangedAfterTheStartAreTheOnesSwitchedTo)
{
    setLayouts(QStringLiteral("us"));
    std::shared_ptr<KeyboardInputSources> sources = DesktopInputSources::create();
    SearchInputSourceController controller(sources, [] { return true; });
    const InputSourceSnapshot single { QStringLiteral("xkb:0:us"), true };
    EXPECT_EQ(sources->current(), single);
    controller.enterSearch();
    controller.exitSearch();
    EXPECT_EQ(sources->current(), single) << "one layout has nothing to switch";

    // Made under one order of layouts, asked under the other: the groups swap their layouts.
    setLayouts(QStringLiteral("ru,us"));
    // us has moved from group 0 to group 1, so its id is a new one, while the sources and the
    // controller are still those made before the change.
    const InputSourceSnapshot russian { QStringLiteral("xkb:0:ru"), false };
    const InputSourceSnapshot latin { QStringLiteral("xkb:1:us"), true };
    ASSERT_TRUE(sources->select(latin.id));
    controller.enterSearch();
    EXPECT_EQ(sources->current(), latin) << "a Latin group chosen stays chosen";
    controller.exitSearch();

    ASSERT_TRUE(sources->select(russian.id));
    EXPECT_EQ(sources->asciiCandidate(), latin);
    controller.enterSearch();
    EXPECT_EQ(sources->current(), latin);
    controller.exitSearch();
    EXPECT_EQ(sources->current(), russian);

    (void)sources->select(QStringLiteral("xkb:1:us"));
    setLayouts(QStringLiteral("us"));
}
