/*
 * Checks how the wish for reduced motion is worked out from two desktops. Plasma's part is a
 * number read from kdeglobals text, found by trying a list of files in order until one gives a
 * usable value. GNOME's part is a switch state, and the two meet in reducesMotion, where an
 * explicit GNOME choice wins and an untouched default leaves the decision to Plasma. The file list
 * itself comes from the HOME and XDG variables.
 */
#include "core/shell/ReducedMotionReading.h"

#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::ReducedMotionReading;

TEST(ReducedMotionReading, PlasmasFactorIsReadFromTheKdeGroupOnly)
{
    // An empty optional means that nothing usable is set, which differs from 0.0, the value for
    // instant animations. A negative number, "nan" or a word therefore gives no factor instead of
    // falling back to zero, which would switch motion off.
    const struct {
        const char* text;
        std::optional<double> factor;
    } cases[] = {
        { "[KDE]\nAnimationDurationFactor=0\n", 0.0 },
        { "[General]\nColorScheme=BreezeDark\n\n[KDE]\nAnimationDurationFactor=0.5\nSingleClick=false\n",
            0.5 },
        { "[KDE]\nAnimationDurationFactor = 1\n", 1.0 },
        { "[KDE][$i]\nAnimationDurationFactor[$i]=0\n", 0.0 }, // locked by the administrator
        { "[KDE]\r\nAnimationDurationFactor=0\r\n", 0.0 },
        { "[KDE]\nAnimationDurationFactor=1\nAnimationDurationFactor=0\n", 0.0 }, // the last one wins
        { "", std::nullopt },
        { "[General]\nAnimationDurationFactor=0\n", std::nullopt }, // another group
        { "[KDE][Sub]\nAnimationDurationFactor=0\n", std::nullopt }, // a group inside it
        { "AnimationDurationFactor=0\n[KDE]\n", std::nullopt }, // before any group
        { "[KDE]\nSingleClick=false\n", std::nullopt },
        { "[KDE]\n# AnimationDurationFactor=0\n", std::nullopt },
        { "[KDE]\nAnimationDurationFactor[de]=0\n", std::nullopt }, // a translation, not the value
        { "[KDE]\nAnimationDurationFactor=slow\n", std::nullopt },
        { "[KDE]\nAnimationDurationFactor=\n", std::nullopt },
        { "[KDE]\nAnimationDurationFactor=-1\n", std::nullopt },
        { "[KDE]\nAnimationDurationFactor=nan\n", std::nullopt },
        { "\x89PNG\r\n\x1a\n\x00\x01[KDE", std::nullopt },
    };
    for (const auto& row : cases)
        EXPECT_EQ(animationDurationFactor(QString::fromUtf8(row.text)), row.factor) << row.text;
}

TEST(ReducedMotionReading, GnomesSwitchDecidesWhenSetAndPlasmasInstantAnimationsOtherwise)
{
    using G = GnomeAnimations;
    // Motion is reduced by GNOME's off state or, where Plasma decides, by a factor of exactly 0:
    // 0.5 shortens animations but keeps them.
    const struct {
        GnomeAnimations gnome;
        std::optional<double> plasma;
        bool reduces;
    } cases[] = {
        { G::off, std::nullopt, true },
        { G::onByUser, std::nullopt, false },
        { G::onByDefault, std::nullopt, false },
        { G::notInstalled, std::nullopt, false }, // neither desktop: motion stays on
        { G::notInstalled, 0.0, true },
        { G::notInstalled, 0.5, false },
        { G::notInstalled, 1.0, false },
        // Both present: GNOME's switch wins where it says something, but its untouched default
        // (the schema is installed on most desktops) leaves the decision to Plasma.
        { G::off, 1.0, true },
        { G::onByUser, 0.0, false },
        { G::onByDefault, 0.0, true },
        { G::onByDefault, 1.0, false },
    };
    // The -1 stands for a missing factor in the failure message alone; the call above gets the
    // optional itself.
    for (const auto& row : cases)
        EXPECT_EQ(reducesMotion(row.gnome, row.plasma), row.reduces)
            << int(row.gnome) << " " << row.plasma.value_or(-1);
    // In these two states the user has made a choice in GNOME, so Plasma's files have no say in
    // the result.
    EXPECT_FALSE(plasmaDecides(G::off));
    EXPECT_FALSE(plasmaDecides(G::onByUser));
}

TEST(ReducedMotionReading, TheUsersKdeglobalsComesFirstAndAFileThatCannotBeReadSetsNothing)
{
    QTemporaryDir root;
    const QString user = root.filePath(QStringLiteral("user-kdeglobals"));
    const QString system = root.filePath(QStringLiteral("system-kdeglobals"));
    // mkpath below makes a folder with the name of the file, so the path exists but cannot be read
    // as text.
    const QString folder = root.filePath(QStringLiteral("folder/kdeglobals"));
    const QString dangling = root.filePath(QStringLiteral("dangling"));
    const QString pipe = root.filePath(QStringLiteral("pipe"));
    const QString missing = root.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(writeFileContents(user, "[KDE]\nAnimationDurationFactor=0.25\n"));
    ASSERT_TRUE(writeFileContents(system, "[KDE]\nAnimationDurationFactor=0\n"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(missing, dangling));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0); // reading it would wait forever

    // The user's 0.25 is taken although the system file says 0, so the order of the list is the
    // order of precedence.
    EXPECT_EQ(animationDurationFactor(QStringList { user, system }), 0.25);
    // The system file holds 0, so getting 0.0 shows that the search went past the bad entry
    // instead of stopping there with an empty result.
    for (const QString& unreadable : { missing, folder, dangling, pipe })
        EXPECT_EQ(animationDurationFactor(QStringList { unreadable, system }), 0.0)
            << unreadable.toStdString();
    EXPECT_EQ(animationDurationFactor(QStringList { missing, folder, dangling, pipe }), std::nullopt);

    // A file that reads well but lacks the key is passed over in the same way, so a user file with
    // other settings does not hide the system's value.
    const QString withoutKey = root.filePath(QStringLiteral("without-key"));
    ASSERT_TRUE(writeFileContents(withoutKey, "[KDE]\nSingleClick=false\n"));
    EXPECT_EQ(animationDurationFactor(QStringList { withoutKey, system }), 0.0);

    // Root reads any file whatever its mode.
    if (::geteuid() != 0) {
        // Taking the permissions away comes last because the checks above still need to read this
        // file.
        ASSERT_EQ(::chmod(QFile::encodeName(system).constData(), 0), 0);
        EXPECT_EQ(animationDurationFactor(QStringList { system }), std::nullopt);
    }
}

TEST(ReducedMotionReading, KdeglobalsIsLookedForWherePlasmaKeepsIt)
{
    // With HOME alone, the defaults of the XDG rules apply: .config below it for the user, then
    // /etc/xdg for the system.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ada"));
    EXPECT_EQ(kdeGlobalsFiles(environment),
        (QStringList {
            QStringLiteral("/home/ada/.config/kdeglobals"), QStringLiteral("/etc/xdg/kdeglobals") }));

    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/tmp/config"));
    // Of the four entries between colons, "relative" and the empty one are dropped. The other two
    // keep their order and come after the user's file.
    environment.insert(
        QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg/xdg-plasma:relative::/etc/xdg"));
    EXPECT_EQ(kdeGlobalsFiles(environment),
        (QStringList { QStringLiteral("/tmp/config/kdeglobals"),
            QStringLiteral("/etc/xdg/xdg-plasma/kdeglobals"), QStringLiteral("/etc/xdg/kdeglobals") }));

    // A relative XDG_CONFIG_HOME is to be ignored.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config"));
    // The system list is still the one set above, so this looks at the first entry alone, where
    // the fallback to HOME must appear.
    EXPECT_EQ(kdeGlobalsFiles(environment).constFirst(), QStringLiteral("/home/ada/.config/kdeglobals"));
}
