/*
 * Turns the results of chord registration into texts for the user. launchStatus collects messages
 * in a fixed order and joins them into one line, while refusedChordNames lists the refused chords
 * by name. Both name search chords through searchChordName, so the two read alike. The functions
 * keep no state and register nothing themselves.
 */
#include "core/triggers/HotkeyRegistrationReport.h"

#include "core/l10n/L10n.h"
#include "core/triggers/ModifierDisplay.h"

#include <algorithm>

namespace quorvel::HotkeyRegistrationReport {

namespace {

QString chordName(GlobalTriggerModifierSet modifiers, const QString& key)
{
    QStringList parts;
    // Modifiers come in display order, so {command, control} with Space reads "Super+Ctrl+Space".
    for (const GlobalTriggerModifier modifier : modifiers.members())
        parts.append(ModifierDisplay::name(modifier));
    parts.append(key);
    return parts.join(QLatin1Char('+'));
}

} // namespace

StatusLine launchStatus(const LaunchOutcome& outcome)
{
    StatusLine line;
    QStringList messages;
    // The panel warning takes the place of the startup status. Without a refusal, that status is
    // dropped only when there is a start notice and the status is not news.
    if (outcome.panelRefused)
        messages.append(L10n::tr(L10nKey::statusHotkeyUnavailable));
    else if (outcome.startNotice.isEmpty() || outcome.startupStatusIsNews)
        messages.append(outcome.startupStatus);
    if (!outcome.startNotice.isEmpty())
        messages.append(outcome.startNotice);
    // A start notice by itself does not emphasise the line; only the refusals here and below do.
    line.emphasised = outcome.panelRefused;
    if (outcome.captureRefused) {
        messages.append(L10n::tr(L10nKey::statusCaptureHotkeyUnavailable));
        line.emphasised = true;
    }
    if (!outcome.unavailableDirectKeys.isEmpty()) {
        messages.append(L10n::tr(L10nKey::statusDirectKeysUnavailableFormat,
            outcome.unavailableDirectKeys.join(QStringLiteral(", "))));
        line.emphasised = true;
    }
    if (!outcome.unavailableSearchChords.isEmpty()) {
        QStringList names;
        for (const GlobalTriggerModifierSet chord : outcome.unavailableSearchChords)
            names.append(searchChordName(chord));
        messages.append(
            L10n::tr(L10nKey::statusSearchHotkeyUnavailableFormat, names.join(QStringLiteral(", "))));
        line.emphasised = true;
    }
    // Both conditions are needed: a failed priority status without a refused chord adds no
    // message.
    if (outcome.anyChordRefusedForPriority && outcome.priorityStatus == PriorityHotkeyMonitorStatus::failed) {
        messages.append(L10n::tr(L10nKey::statusPriorityHotkeyFailed));
        line.emphasised = true;
    }
    line.text = messages.join(QLatin1Char(' '));
    return line;
}

QStringList unavailableDirectKeyNames(const QList<DirectHotkeyRequest>& refused)
{
    QStringList keys;
    for (const DirectHotkeyRequest& request : refused) {
        // One key can be refused under several modifier sets: "A" with {control} and "A" with
        // {command} give a single "A".
        if (!keys.contains(request.key))
            keys.append(request.key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString searchChordName(GlobalTriggerModifierSet modifiers)
{
    return chordName(modifiers, QStringLiteral("Space"));
}

QStringList refusedChordNames(bool panelRefused, bool captureRefused,
    const QList<DirectHotkeyRequest>& refusedDirectKeys,
    const QList<GlobalTriggerModifierSet>& refusedSearchChords)
{
    // The two flags carry no modifiers, so these chords are spelled out here; if the registered
    // panel or capture chord changes, this text must change with it.
    const GlobalTriggerModifierSet fixed { GlobalTriggerModifier::control, GlobalTriggerModifier::option,
        GlobalTriggerModifier::shift };
    QStringList names;
    if (panelRefused)
        names.append(chordName(fixed, QStringLiteral("L")));
    if (captureRefused)
        names.append(chordName(fixed, QStringLiteral("C")));
    for (const DirectHotkeyRequest& request : refusedDirectKeys)
        names.append(chordName(request.modifiers, request.key.toUpper()));
    for (const GlobalTriggerModifierSet chord : refusedSearchChords)
        names.append(searchChordName(chord));
    // Different requests can end up with the same name, such as "a" and "A" under equal modifiers;
    // the first keeps its place.
    names.removeDuplicates();
    return names;
}

PriorityHotkeyMonitorStatus priorityStatus(bool responseEnabled, bool anyChordRefused)
{
    // With the response disabled, refused chords still give inactive, and refusalStatus then
    // returns the caller's own text.
    return responseEnabled && anyChordRefused ? PriorityHotkeyMonitorStatus::failed
                                              : PriorityHotkeyMonitorStatus::inactive;
}

QString refusalStatus(PriorityHotkeyMonitorStatus status, const QString& otherwise)
{
    return status == PriorityHotkeyMonitorStatus::failed ? L10n::tr(L10nKey::statusPriorityHotkeyFailed)
                                                         : otherwise;
}

} // namespace quorvel::HotkeyRegistrationReport
