/*
 * Assembles the support report from the settings, the key counts and the platform facts. The
 * trigger and module lists are collected first, since each is joined into a single line, and then
 * all lines are laid out in a fixed order. Platform facts and key counts are printed as the caller
 * passed them; nothing is probed here.
 */
#include "core/shell/SupportDiagnostics.h"

#include "core/actions/EnumCases.h"
#include "core/actions/FeatureModuleID.h"
#include "core/settings/SettingsModel.h"
#include "core/triggers/GlobalTriggerModifier.h"

#include <QStringList>

namespace quorvel {
namespace {

QString orUnknown(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("?") : text;
}

QString granted(bool value)
{
    return value ? QStringLiteral("granted") : QStringLiteral("not granted");
}

} // namespace

QString SupportDiagnostics::report(
    const SettingsModel& settings, int boundKeys, int totalKeys, const PlatformFacts& facts)
{
    QStringList entries;
    const GlobalTriggerModifierSet selected = settings.globalTriggerModifier();
    // Walking displayOrder gives the names a fixed order whatever the set holds. With none
    // selected, the line ends after its label.
    for (const GlobalTriggerModifier modifier : GlobalTriggerModifiers::displayOrder) {
        if (selected.contains(modifier))
            entries.append(storedName(modifier));
    }
    QStringList modules;
    const FeatureModuleState state = settings.featureModuleState();
    // Disabled modules are listed too, as "=off", so the line shows the state of each module
    // rather than just the active ones.
    for (const FeatureModuleID module : allCases<FeatureModuleID>())
        modules.append(
            storedName(module) + (state.isEnabled(module) ? QStringLiteral("=on") : QStringLiteral("=off")));

    // Only the two versions go through orUnknown(); an empty system version leaves a bare label.
    // The two-argument arg() fills both places in one pass, so a "%2" inside a version is not
    // replaced.
    const QStringList lines {
        QStringLiteral("Ombril %1 (%2)").arg(orUnknown(facts.shortVersion), orUnknown(facts.buildVersion)),
        QStringLiteral("Linux: ") + facts.systemVersion,
        QStringLiteral("screen: notch=") + (facts.hasNotch ? QStringLiteral("yes") : QStringLiteral("no")),
        QStringLiteral("permission.screenRecording: ") + granted(facts.screenRecordingGranted),
        QStringLiteral("permission.accessibility: ") + granted(facts.accessibilityGranted),
        QStringLiteral("trigger.entries: ") + entries.join(QLatin1Char(',')),
        QStringLiteral("trigger.priorityResponse: ")
            + (settings.priorityHotkeyResponse() ? QStringLiteral("on") : QStringLiteral("off")),
        QStringLiteral("keys: %1/%2 bound").arg(boundKeys).arg(totalKeys),
        QStringLiteral("modules: ") + modules.join(QLatin1Char(' ')),
        QStringLiteral("density: ") + storedName(settings.statsTileDensity()),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace quorvel
