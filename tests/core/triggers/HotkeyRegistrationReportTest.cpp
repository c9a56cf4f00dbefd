/*
 * Checks the texts that tell the user which hotkeys could not be registered. A LaunchOutcome
 * gathers the refusals and notices of a start, and launchStatus turns it into one StatusLine with
 * a flag for emphasis. The other functions turn refused keys and modifier sets into names without
 * repeats, using the Linux key names, so the internal command modifier reads as Ctrl and control
 * as Super.
 */
#include "core/triggers/HotkeyRegistrationReport.h"

#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;
using HotkeyRegistrationReport::LaunchOutcome;
using HotkeyRegistrationReport::StatusLine;

namespace {

// Starts from a default outcome, with nothing refused, and lets the caller's lambda set just the
// fields its row is about. The type is a template parameter so that any lambda fits.
template <typename Change> LaunchOutcome outcome(const QString& startupStatus, Change change)
{
    LaunchOutcome made;
    made.startupStatus = startupStatus;
    change(made);
    return made;
}

} // namespace

// Refusals are joined with single spaces and set the emphasis; a start notice alone does not. A
// refused panel chord replaces the ready status, since its text names the fallback, while the
// other refusals are added after that status.
TEST(HotkeyRegistrationReport, LaunchStatusJoinsEveryRefusalAndEmphasisesIt)
{
    // This set is shown as Ctrl, which is why the search chord below reads Ctrl+Space.
    const GlobalTriggerModifierSet ctrl { GlobalTriggerModifier::command };
    struct Case {
        const char* name;
        LaunchOutcome outcome;
        StatusLine line;
    };
    const QString ready = QStringLiteral("Ready. Bindings: /b/bindings.json");
    const QString seeds = QStringLiteral("Ready. Using seed bindings. The file is damaged.");
    const QString notice
        = QStringLiteral("clipboard-history.json could not be read, so it was copied aside as "
                         "clipboard-history-corrupt-2026-12-17T15-54-42Z.json and left in place "
                         "until the next save.");
    const std::vector<Case> cases {
        { "everything registered", outcome(ready, [](LaunchOutcome&) {}), { ready, false } },
        { "panel chord refused", outcome(ready, [](LaunchOutcome& o) { o.panelRefused = true; }),
            { QStringLiteral("Hotkey unavailable. Use the tray-menu fallback."), true } },
        { "direct keys and search chord refused, priority response on",
            outcome(ready,
                [&](LaunchOutcome& o) {
                    // Each refusal adds a sentence in a fixed order: startup status, direct keys
                    // joined by commas, search chord, then priority response.
                    o.unavailableDirectKeys = { QStringLiteral("a"), QStringLiteral("b") };
                    o.unavailableSearchChords = { ctrl };
                    // The failed monitor is set together with a chord refused for priority, and
                    // its sentence comes last.
                    o.priorityStatus = PriorityHotkeyMonitorStatus::failed;
                    o.anyChordRefusedForPriority = true;
                }),
            { ready + QStringLiteral(" Some direct keys are unavailable: a, b ")
                    + L10n::tr(L10nKey::statusSearchHotkeyUnavailableFormat, QStringLiteral("Ctrl+Space"))
                    + QLatin1Char(' ') + L10n::tr(L10nKey::statusPriorityHotkeyFailed),
                true } },
        { "capture chord refused", outcome(ready, [](LaunchOutcome& o) { o.captureRefused = true; }),
            { ready + QLatin1Char(' ') + L10n::tr(L10nKey::statusCaptureHotkeyUnavailable), true } },
        // A data file the start could not read is told in place of the plain ready status, after
        // a status that is news, and beside any refusal.
        { "start notice", outcome(ready, [&](LaunchOutcome& o) { o.startNotice = notice; }),
            { notice, false } },
        { "start notice after the seed bindings",
            outcome(seeds,
                [&](LaunchOutcome& o) {
                    o.startNotice = notice;
                    // Marks the startup status as worth keeping. Without it the notice takes the
                    // place of that status, as in the row above; with it both are shown, status
                    // first.
                    o.startupStatusIsNews = true;
                }),
            { seeds + QLatin1Char(' ') + notice, false } },
        { "start notice, panel chord refused",
            outcome(ready,
                [&](LaunchOutcome& o) {
                    o.startNotice = notice;
                    // The panel text again replaces the ready status, but the notice stays behind
                    // it, and the refusal turns the emphasis on.
                    o.panelRefused = true;
                }),
            { QStringLiteral("Hotkey unavailable. Use the tray-menu fallback. ") + notice, true } },
    };
    for (const Case& each : cases)
        EXPECT_EQ(HotkeyRegistrationReport::launchStatus(each.outcome), each.line) << each.name;
}

TEST(HotkeyRegistrationReport, NamesRefusedKeysOnceSortedAndChordsInLinuxKeys)
{
    const GlobalTriggerModifierSet super { GlobalTriggerModifier::control };
    const GlobalTriggerModifierSet alt { GlobalTriggerModifier::option };
    // Four refusals for two keys under two modifier sets give each key once, in sorted order: b,
    // a, b, a becomes a, b. The modifiers are lost here; refusedChordNames keeps them.
    EXPECT_EQ(
        HotkeyRegistrationReport::unavailableDirectKeyNames({ { QStringLiteral("b"), super },
            { QStringLiteral("a"), super }, { QStringLiteral("b"), alt }, { QStringLiteral("a"), alt } }),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(HotkeyRegistrationReport::searchChordName({ GlobalTriggerModifier::command }),
        QStringLiteral("Ctrl+Space"));
    // Modifiers are named in display order, so Super comes before Shift although the set is
    // written the other way round.
    EXPECT_EQ(HotkeyRegistrationReport::searchChordName(
                  { GlobalTriggerModifier::shift, GlobalTriggerModifier::control }),
        QStringLiteral("Super+Shift+Space"));
    // Failed needs both arguments to be true; with just one of them true the status is inactive.
    EXPECT_EQ(HotkeyRegistrationReport::priorityStatus(true, true), PriorityHotkeyMonitorStatus::failed);
    EXPECT_EQ(HotkeyRegistrationReport::priorityStatus(true, false), PriorityHotkeyMonitorStatus::inactive);
    EXPECT_EQ(HotkeyRegistrationReport::priorityStatus(false, true), PriorityHotkeyMonitorStatus::inactive);
}

// The names come in a fixed order: panel chord, capture chord, direct keys, search chords. Repeats
// are dropped by key and modifiers together, so "a" under Super, Ctrl and Super again gives
// Super+A and Ctrl+A. Direct requests keep the order given and are not sorted.
TEST(HotkeyRegistrationReport, RefusedChordsAreNamedByTheirKeys)
{
    const GlobalTriggerModifierSet super { GlobalTriggerModifier::control };
    const GlobalTriggerModifierSet ctrl { GlobalTriggerModifier::command };
    struct Case {
        bool panel;
        bool capture;
        QList<DirectHotkeyRequest> direct;
        QList<GlobalTriggerModifierSet> search;
        QStringList names;
    };
    const Case cases[] = {
        { false, false, {}, {}, {} },
        { true, false, {}, {}, { "Super+Alt+Shift+L" } },
        { true, true, {}, {}, { "Super+Alt+Shift+L", "Super+Alt+Shift+C" } },
        { false, false, { { "a", super }, { "a", ctrl }, { "a", super } }, {}, { "Super+A", "Ctrl+A" } },
        { false, true, { { "x", super } }, { ctrl }, { "Super+Alt+Shift+C", "Super+X", "Ctrl+Space" } },
    };
    for (const Case& row : cases)
        EXPECT_EQ(HotkeyRegistrationReport::refusedChordNames(row.panel, row.capture, row.direct, row.search),
            row.names)
            << row.names.join(", ").toStdString();
}
