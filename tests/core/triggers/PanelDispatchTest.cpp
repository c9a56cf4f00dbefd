/*
 * Pins down when the panel goes away around an action and when a held key is ignored. The
 * dismissal tests first map a binding and its source to a timing, then hand each timing to
 * startExecution with a dismiss callback and a lambda as the executor, and count the dismissals.
 * The suppressor test drives one object whose single remembered key code carries over from call to
 * call, so its steps depend on their order.
 */
#include "core/triggers/DirectKeyRepeatSuppressor.h"
#include "core/triggers/PanelActionDismissalPolicy.h"

#include "TriggerTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::binding;
using quorvel::test::builtIn;
using Timing = PanelActionDismissalTiming;

TEST(PanelActionDismissalPolicy, TimingFollowsTheActionThenTheSource)
{
    // Each row gives the timing for both sources. The first two actions keep one timing wherever
    // they start; the others wait for success only when started from the panel. An unknown
    // built-in id gets the same pair as an application.
    const struct {
        ActionBinding binding;
        Timing fromPanel;
        Timing fromOutside;
    } cases[] = {
        { builtIn(QStringLiteral("chooser"), QStringLiteral("openCaptureMode")), Timing::beforeExecution,
            Timing::beforeExecution },
        { builtIn(QStringLiteral("ocr"), QStringLiteral("ocrClipboardImage")), Timing::onExecutorStart,
            Timing::onExecutorStart },
        { builtIn(QStringLiteral("clean"), QStringLiteral("cleanClipboardText")), Timing::onSuccess,
            Timing::beforeExecution },
        { builtIn(QStringLiteral("unknown"), QStringLiteral("noSuchAction")), Timing::onSuccess,
            Timing::beforeExecution },
        { binding(QStringLiteral("app")), Timing::onSuccess, Timing::beforeExecution },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PanelActionDismissalPolicy::timing(c.binding, PanelActionSource::panel), c.fromPanel)
            << c.binding.id.toStdString();
        EXPECT_EQ(
            PanelActionDismissalPolicy::timing(c.binding, PanelActionSource::outsidePanel), c.fromOutside)
            << c.binding.id.toStdString();
    }

    // The id decides only for built-in bindings: an application path that spells an action id
    // is an application.
    ActionBinding lookalike = binding(QStringLiteral("lookalike"));
    // The target spells a built-in id that would give onExecutorStart, but the kind is still app,
    // so the expected answer is the application's onSuccess.
    lookalike.target = QStringLiteral("ocrClipboardImage");
    EXPECT_EQ(PanelActionDismissalPolicy::timing(lookalike, PanelActionSource::panel), Timing::onSuccess);
}

TEST(PanelActionDismissalPolicy, OnlyExecutorStartDismissesThroughTheStartCallback)
{
    for (const Timing timing : { Timing::beforeExecution, Timing::onExecutorStart, Timing::onSuccess }) {
        for (const bool accepted : { true, false }) {
            int dismissals = 0;
            const bool started = PanelActionDismissalPolicy::startExecution(
                timing, [&dismissals] { ++dismissals; },
                [accepted](const std::function<void()>& onStart) {
                    // A refused start leaves onStart uncalled, so no dismissal may come from it.
                    if (accepted)
                        onStart();
                    return accepted;
                });
            EXPECT_EQ(started, accepted);
            // One of the six combinations dismisses here: onExecutorStart with an accepted start.
            // For the other two timings startExecution leaves the dismissal to its caller.
            EXPECT_EQ(dismissals, timing == Timing::onExecutorStart && accepted ? 1 : 0);
        }
    }
}

TEST(PanelActionDismissalPolicy, StartCallbackMayRunAfterTheCallReturned)
{
    std::function<void()> keptOnStart;
    bool dismissed = false;
    PanelActionDismissalPolicy::startExecution(
        Timing::onExecutorStart, [&dismissed] { dismissed = true; },
        [&keptOnStart](std::function<void()> onStart) {
            // The callback outlives the startExecution call, so it has to own what it needs to
            // dismiss rather than refer to that call's arguments.
            keptOnStart = std::move(onStart);
            return true;
        });
    EXPECT_FALSE(dismissed);
    keptOnStart();
    EXPECT_TRUE(dismissed);
}

TEST(DirectKeyRepeatSuppressor, HoldingAGlobalKeyRunsItOnce)
{
    const quint16 key = 38;
    const quint16 otherKey = 56;
    DirectKeyRepeatSuppressor suppressor;
    EXPECT_FALSE(suppressor.shouldSwallowKeyDown(key, true));

    suppressor.suppress(key);
    EXPECT_TRUE(suppressor.shouldSwallowKeyDown(key, true));
    // Swallowing a repeat does not use up the suppression; it lasts until the key goes up or is
    // pressed afresh.
    EXPECT_TRUE(suppressor.shouldSwallowKeyDown(key, true));
    EXPECT_FALSE(suppressor.shouldSwallowKeyDown(otherKey, true));
    suppressor.noteKeyUp(otherKey);
    // The key-up of another key leaves the remembered one in place.
    EXPECT_EQ(suppressor.suppressedKeyCode, key);
    suppressor.noteKeyUp(key);
    EXPECT_FALSE(suppressor.suppressedKeyCode);
    EXPECT_FALSE(suppressor.shouldSwallowKeyDown(key, false));

    // A fresh press of the held key, without a key-up seen, is handled again.
    suppressor.suppress(key);
    EXPECT_FALSE(suppressor.shouldSwallowKeyDown(key, false));
    // The fresh press above also ended the suppression, so even a repeat passes now.
    EXPECT_FALSE(suppressor.shouldSwallowKeyDown(key, true));

    suppressor.suppress(key);
    suppressor.suppress(otherKey);
    // Only one key is remembered: suppressing 56 replaced 38.
    EXPECT_FALSE(suppressor.shouldSwallowKeyDown(key, true));
    EXPECT_TRUE(suppressor.shouldSwallowKeyDown(otherKey, true));
}
