/*
 * Checks the plain-text diagnostics report, line by line, for default and changed settings. The
 * report takes its content from a settings model, two key counts and facts about the platform, and
 * the position of each line is part of what is tested. Both tests go through one helper that
 * splits the report, and both start from an empty store and environment, so no setting of the
 * machine gets in.
 */
#include "core/shell/SupportDiagnostics.h"

#include "core/settings/SettingsModel.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Facts left out fall back to a default PlatformFacts, so a test can set just those it is about.
QStringList reportLines(SettingsModel& settings, const SupportDiagnostics::PlatformFacts& facts = {})
{
    // 12 and 38 are the bound and total key counts, which return as "12/38" on the keys line.
    const QString report = SupportDiagnostics::report(settings, 12, 38, facts);
    // Nine line feeds mean ten lines with none after the last, which is what makes the indices 0
    // to 9 below valid.
    EXPECT_EQ(report.count(QLatin1Char('\n')), 9);
    return report.split(QLatin1Char('\n'));
}

} // namespace

TEST(SupportDiagnostics, DefaultSettingsGiveTheDocumentedLines)
{
    SettingsModel settings(std::make_shared<PreferenceStore>(), QProcessEnvironment());
    const QStringList lines = reportLines(settings,
        { QStringLiteral("0.1.0"), QStringLiteral("7"), QStringLiteral("Debian GNU/Linux 12 (bookworm)") });
    EXPECT_EQ(lines[0], QStringLiteral("Ombril 0.1.0 (7)"));
    EXPECT_EQ(lines[1], QStringLiteral("Linux: Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(lines[2], QStringLiteral("screen: notch=no"));
    EXPECT_EQ(lines[3], QStringLiteral("permission.screenRecording: granted"));
    EXPECT_EQ(lines[5], QStringLiteral("trigger.entries: control"));
    EXPECT_EQ(lines[6], QStringLiteral("trigger.priorityResponse: on"));
    EXPECT_EQ(lines[7], QStringLiteral("keys: 12/38 bound"));
    // The modules share one line in a fixed order, so a new, renamed or moved module, or a changed
    // default, has to be entered here too.
    EXPECT_EQ(lines[8],
        QStringLiteral("modules: launcherCore=on screenshot=on clipboardHistory=on calendar=on "
                       "markdown=on calculator=on textTools=on ocr=on translation=on "
                       "windowTools=on systemToggles=on expiryTracker=on quotaMonitor=off "
                       "screenRecording=on hardwareMonitor=on"));
    EXPECT_EQ(lines[9], QStringLiteral("density: full"));
}

TEST(SupportDiagnostics, EntriesFollowTheDisplayOrderAndMissingVersionsReadAsQuestionMarks)
{
    SettingsModel settings(std::make_shared<PreferenceStore>(), QProcessEnvironment());
    // Command is given first but the report says "control,command": the entries follow the display
    // order, not the order of setting.
    settings.setGlobalTriggerModifier({ GlobalTriggerModifier::command, GlobalTriggerModifier::control });
    settings.setPriorityHotkeyResponse(false);
    // The version fields stay unset, and the report writes "?" for each of them instead of leaving
    // a gap.
    SupportDiagnostics::PlatformFacts facts;
    facts.accessibilityGranted = false;
    const QStringList lines = reportLines(settings, facts);
    EXPECT_EQ(lines[0], QStringLiteral("Ombril ? (?)"));
    EXPECT_EQ(lines[4], QStringLiteral("permission.accessibility: not granted"));
    EXPECT_EQ(lines[5], QStringLiteral("trigger.entries: control,command"));
    EXPECT_EQ(lines[6], QStringLiteral("trigger.priorityResponse: off"));
}
