#include "platform/desktop/DesktopReducedMotion.h"
#include "platform/desktop/GSettingsKey.h"

#include "support/EventWait.h"
#include "support/FileContents.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// GNOME's interface schema reduced to its animations switch, in a schema folder of the test's
// own, with the settings held in memory: the user's desktop is neither read nor changed. GIO
// reads both variables once, at its first use in the process, which is here.
class PrivateGnomeSettings {
public:
    PrivateGnomeSettings()
    {
        m_ready
            = writeFileContents(m_schemas.filePath(QStringLiteral("org.gnome.desktop.interface.gschema.xml")),
                  "<schemalist><schema id=\"org.gnome.desktop.interface\" "
                  "path=\"/org/gnome/desktop/interface/\"><key name=\"enable-animations\" type=\"b\">"
                  "<default>true</default></key></schema></schemalist>")
            && QProcess::execute(QStringLiteral("glib-compile-schemas"), { m_schemas.path() }) == 0;
        qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(m_schemas.path()));
        qputenv("GSETTINGS_BACKEND", "memory");
    }
    bool isReady() const { return m_ready; }

private:
    QTemporaryDir m_schemas;
    bool m_ready = false;
};

// One for the process: GIO would not look at a second.
bool privateGnomeSettingsReady()
{
    static const PrivateGnomeSettings settings;
    return settings.isReady();
}

} // namespace

TEST(DesktopReducedMotion, FollowsGnomesSwitchAsItChangesAndPlasmasFactorWhereGnomeSaysNothing)
{
    ASSERT_TRUE(privateGnomeSettingsReady());
    QTemporaryDir config;
    const QString kdeGlobals = config.filePath(QStringLiteral("kdeglobals"));
    ASSERT_TRUE(writeFileContents(kdeGlobals, "[KDE]\nAnimationDurationFactor=0\n"));

    DesktopReducedMotion motion({ kdeGlobals });
    QSignalSpy changes(&motion, &ReducedMotionSetting::changed);
    // GNOME's switch left at its default says nothing: Plasma's instant animations decide.
    EXPECT_TRUE(motion.reducesMotion());
    ASSERT_TRUE(writeFileContents(kdeGlobals, "[KDE]\nAnimationDurationFactor=1\n"));
    EXPECT_FALSE(motion.reducesMotion()); // read afresh at each question

    GSettingsKey gnome("org.gnome.desktop.interface", "enable-animations");
    ASSERT_TRUE(gnome.isInstalled());
    ASSERT_TRUE(gnome.setBoolean(false));
    // Delivered through the GLib main context that Qt's event loop runs.
    ASSERT_TRUE(processEventsUntil([&] { return changes.size() == 1; }));
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_TRUE(motion.reducesMotion());

    // Set on by the user, GNOME's switch wins over Plasma's file.
    ASSERT_TRUE(writeFileContents(kdeGlobals, "[KDE]\nAnimationDurationFactor=0\n"));
    ASSERT_TRUE(gnome.setBoolean(true));
    ASSERT_TRUE(processEventsUntil([&] { return changes.size() == 2; }));
    EXPECT_FALSE(changes.at(1).at(0).toBool());
    EXPECT_FALSE(motion.reducesMotion());
}

TEST(DesktopReducedMotion, ASchemaOrKeyThatIsNotInstalledReadsNothingInsteadOfAborting)
{
    ASSERT_TRUE(privateGnomeSettingsReady());
    for (const auto& [schema, key] : { std::pair { "org.example.missing", "enable-animations" },
             std::pair { "org.gnome.desktop.interface", "no-such-key" } }) {
        GSettingsKey missing(schema, key);
        EXPECT_FALSE(missing.isInstalled());
        EXPECT_EQ(missing.boolean(), std::nullopt);
        EXPECT_FALSE(missing.isSetByUser());
        EXPECT_FALSE(missing.setBoolean(true));
    }
}
