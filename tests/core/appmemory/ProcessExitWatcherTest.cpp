/*
 * Starts two long-running child processes and checks that the watcher reports the end of a watched
 * one once and then drops it. Calling watch() again replaces the earlier set, so the second
 * process may end without a report.
 */
#include "core/appmemory/ProcessExitWatcher.h"

#include "support/EventWait.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ProcessExitWatcher, TellsOnceWhenAWatchedProcessEndsAndForgetsTheOnesNoLongerAsked)
{
    QProcess first;
    QProcess second;
    first.start(QStringLiteral("sleep"), { QStringLiteral("600") });
    second.start(QStringLiteral("sleep"), { QStringLiteral("600") });
    ASSERT_TRUE(first.waitForStarted() && second.waitForStarted());
    ProcessExitWatcher watcher;
    int exits = 0;
    watcher.onExit = [&exits] { ++exits; };
    const qint32 firstID = qint32(first.processId());
    const qint32 secondID = qint32(second.processId());
    watcher.watch({ firstID, secondID, 0, 1 }); // no process: nothing to watch
    if (watcher.watchedCount() == 0)
        GTEST_SKIP() << "this kernel has no pidfds";
    EXPECT_EQ(watcher.watchedCount(), 2);

    first.kill();
    ASSERT_TRUE(processEventsUntil([&] { return exits == 1; }));
    EXPECT_EQ(watcher.watchedCount(), 1);

    // Dropped from the set: its end goes unreported.
    watcher.watch({ firstID });
    EXPECT_EQ(watcher.watchedCount(), 0);
    second.kill();
    second.waitForFinished();
    first.waitForFinished();
    // Gives a late notice its chance to arrive; without this the count could look right merely
    // because no events had run.
    QCoreApplication::processEvents();
    EXPECT_EQ(exits, 1);
}
