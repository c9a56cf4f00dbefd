#pragma once

#include "core/triggers/GlobalTriggerModifierSet.h"
#include "core/triggers/HotkeyService.h"
#include "core/triggers/PriorityHotkeyMonitorStatus.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// Words the outcome of registering the global chords for the panel's status line.
namespace HotkeyRegistrationReport {

struct LaunchOutcome {
    QString startupStatus; // the normal status text
    // The data files the start could not read, when any: told in place of a plain startup status,
    // after one that is news of its own (the bindings fell back to the seeds).
    QString startNotice;
    bool startupStatusIsNews = false;
    bool panelRefused = false;
    bool captureRefused = false;
    QStringList unavailableDirectKeys;
    QList<GlobalTriggerModifierSet> unavailableSearchChords;
    PriorityHotkeyMonitorStatus priorityStatus = PriorityHotkeyMonitorStatus::inactive;
    bool anyChordRefusedForPriority = false;
};

struct StatusLine {
    QString text;
    bool emphasised = false;

    friend bool operator==(const StatusLine&, const StatusLine&) = default;
};

// The launch status: the normal text or the panel-chord warning, the start notice, then one
// sentence for each other kind of refusal; emphasised when anything was refused.
StatusLine launchStatus(const LaunchOutcome& outcome);
// The keys of the refused requests, each once, ascending.
QStringList unavailableDirectKeyNames(const QList<DirectHotkeyRequest>& refused);
// A search chord as users see it: "Ctrl+Space".
QString searchChordName(GlobalTriggerModifierSet modifiers);
// Every refused chord by its keys, panel and capture chords first, each once: "Super+Alt+Shift+L",
// "Super+A", "Ctrl+Space".
QStringList refusedChordNames(bool panelRefused, bool captureRefused,
    const QList<DirectHotkeyRequest>& refusedDirectKeys,
    const QList<GlobalTriggerModifierSet>& refusedSearchChords);
// The status of taking over refused chords on a system where that is impossible.
PriorityHotkeyMonitorStatus priorityStatus(bool responseEnabled, bool anyChordRefused);
// The emphasised warning for refused chords that are reported, given the priority status.
QString refusalStatus(PriorityHotkeyMonitorStatus status, const QString& otherwise);

} // namespace HotkeyRegistrationReport

} // namespace quorvel
