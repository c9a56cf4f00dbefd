/*
 * Starts real xclock and xterm processes and checks how X11RunningApplications turns their windows
 * into application rows. A candidate's bundlePath is the key that ties the steps together: it
 * identifies the row, finds the matching memory record after aggregation, and names the target of
 * a quit request. Windows appear some time after their process starts, so each test waits until
 * its processes are listed before it reads a candidate.
 */
#include "core/appmemory/ApplicationMemoryAggregator.h"
#include "platform/x11/X11RunningApplications.h"

#include "x11/kit/Wait.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Lists the applications afresh on each call, so it can be polled. The result is empty while no
// listed application holds the process, which is normal until its window appears.
std::optional<ApplicationMemoryCandidate> candidateOf(X11RunningApplications& applications, qint64 pid)
{
    for (const ApplicationMemoryCandidate& candidate : applications.candidates()) {
        if (candidate.processIdentifiers.contains(qint32(pid)))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

TEST(X11RunningApplications, ListsWindowedApplicationsAndQuitsThemNormally)
{
    const QString xclockPath = QStandardPaths::findExecutable("xclock");
    const QString xtermPath = QStandardPaths::findExecutable("xterm");
    if (xclockPath.isEmpty() || xtermPath.isEmpty())
        GTEST_SKIP() << "xclock and xterm are needed (Debian packages x11-apps, xterm)";

    // Shared ownership is needed because liveReaders() takes the same object further down.
    auto applications = std::make_shared<X11RunningApplications>();
    ASSERT_TRUE(applications->isAvailable());
    QProcess xclock;
    QProcess xterm;
    xclock.start(xclockPath, {});
    // The long sleep keeps the terminal open well past the end of the test and gives it a child
    // process.
    xterm.start(xtermPath, { "-e", "sleep", "600" });
    ASSERT_TRUE(xclock.waitForStarted() && xterm.waitForStarted());

    // Both must be listed before the lookups below, which dereference the optional without
    // checking it.
    ASSERT_TRUE(x11kit::waitFor([&] {
        return candidateOf(*applications, xclock.processId())
            && candidateOf(*applications, xterm.processId());
    }));
    const ApplicationMemoryCandidate clock = *candidateOf(*applications, xclock.processId());
    // The name keeps the capitals of the window class, while the identifier and the path are in
    // lower case.
    EXPECT_EQ(clock.name, "XClock");
    EXPECT_EQ(clock.bundleIdentifier, "xclock");
    // No desktop entry names xclock here: its window class does, never its executable.
    EXPECT_EQ(clock.bundlePath, "x11-class:xclock");
    EXPECT_TRUE(clock.isRegular);
    const ApplicationMemoryCandidate term = *candidateOf(*applications, xterm.processId());
    EXPECT_EQ(term.name, "XTerm");

    // Footprints come from the kernel; xterm's shell command counts for xterm.
    const ApplicationMemoryReaders readers = X11RunningApplications::liveReaders(applications);
    const QList<ApplicationMemoryCandidate> candidates = readers.applicationCandidates();
    const QList<ApplicationMemoryRecord> records = ApplicationMemoryAggregator::aggregate(
        candidates, readers.footprintsForCandidates(candidates), "self");
    // Without this flag the test would pass if no record matched and the checks in the loop never
    // ran.
    bool sawClock = false;
    for (const ApplicationMemoryRecord& record : records) {
        if (record.bundlePath == clock.bundlePath) {
            sawClock = true;
            // A footprint that could not be read counts as 0 here and fails the check.
            EXPECT_GT(record.physicalFootprintBytes.value_or(0), 0u);
            EXPECT_EQ(record.processIdentifiers, QList<qint32>({ qint32(xclock.processId()) }));
        }
    }
    EXPECT_TRUE(sawClock);

    // A request whose two paths are equal is refused, so an application cannot ask itself to quit.
    // This comes while xclock still runs; afterwards a refusal could just mean that it is gone.
    EXPECT_EQ(applications->requestNormalQuit(clock.bundlePath, clock.bundlePath),
        ApplicationQuitRequestOutcome::rejected());
    // Here the two paths differ, but the target matches no listed application.
    EXPECT_EQ(applications->requestNormalQuit("/usr/bin/not-running", "/self"),
        ApplicationQuitRequestOutcome::rejected());

    const ApplicationQuitRequestOutcome outcome = applications->requestNormalQuit(clock.bundlePath, "/self");
    EXPECT_TRUE(outcome.accepted);
    // The outcome names the processes that were asked, which lets the caller follow their end.
    EXPECT_EQ(outcome.processIdentifiers, QList<qint32>({ qint32(xclock.processId()) }));
    ASSERT_TRUE(xclock.waitForFinished(5000));
    // A process killed by a signal would report CrashExit, so this shows that xclock closed by
    // itself.
    EXPECT_EQ(xclock.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(xterm.state() == QProcess::Running);

    xterm.kill();
    xterm.waitForFinished();
}

// One program running two applications (as one interpreter runs two scripts) gives two rows, and
// a quit reaches only the application its row names.
TEST(X11RunningApplications, TellsApartTwoApplicationsOfOneExecutable)
{
    const QString xtermPath = QStandardPaths::findExecutable("xterm");
    if (xtermPath.isEmpty())
        GTEST_SKIP() << "xterm is needed";
    auto applications = std::make_shared<X11RunningApplications>();
    QProcess alpha;
    QProcess beta;
    // -name sets the instance and -class the class of the window. In lower case both are
    // "alphatool", so the path needs just that one word.
    alpha.start(xtermPath, { "-name", "alphatool", "-class", "AlphaTool", "-e", "sleep", "600" });
    beta.start(xtermPath, { "-name", "betatool", "-class", "BetaTool", "-e", "sleep", "600" });
    ASSERT_TRUE(alpha.waitForStarted() && beta.waitForStarted());
    ASSERT_TRUE(x11kit::waitFor([&] {
        return candidateOf(*applications, alpha.processId()) && candidateOf(*applications, beta.processId());
    }));
    const ApplicationMemoryCandidate first = *candidateOf(*applications, alpha.processId());
    const ApplicationMemoryCandidate second = *candidateOf(*applications, beta.processId());
    EXPECT_EQ(first.bundlePath, "x11-class:alphatool");
    EXPECT_EQ(second.bundlePath, "x11-class:betatool");

    // Both processes run the same executable, so a quit that matched on the program would close
    // beta too.
    const ApplicationQuitRequestOutcome outcome = applications->requestNormalQuit(first.bundlePath, "ombril");
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.processIdentifiers, QList<qint32>({ qint32(alpha.processId()) }));
    ASSERT_TRUE(alpha.waitForFinished(5000));
    // Watched for half a second, because a close request sent to the wrong window would take a
    // moment to show.
    EXPECT_TRUE(x11kit::holdsFor([&] { return beta.state() == QProcess::Running; }, 500));
    beta.kill();
    beta.waitForFinished();
}

// Programs of one toolkit share a window class and differ by instance name (Python/Tk gives every
// script the class "Tk"): still two applications, named so that they can be told apart.
TEST(X11RunningApplications, TellsApartTwoProgramsOfOneWindowClass)
{
    const QString xtermPath = QStandardPaths::findExecutable("xterm");
    if (xtermPath.isEmpty())
        GTEST_SKIP() << "xterm is needed";
    auto applications = std::make_shared<X11RunningApplications>();
    QProcess one;
    QProcess two;
    // The instance "one" differs from the class "Shared", so both go into the path, as
    // "x11-class:shared/one", and the instance follows the name in brackets, as "Shared (one)".
    one.start(xtermPath, { "-name", "one", "-class", "Shared", "-e", "sleep", "600" });
    two.start(xtermPath, { "-name", "two", "-class", "Shared", "-e", "sleep", "600" });
    ASSERT_TRUE(one.waitForStarted() && two.waitForStarted());
    ASSERT_TRUE(x11kit::waitFor([&] {
        return candidateOf(*applications, one.processId()) && candidateOf(*applications, two.processId());
    }));
    const ApplicationMemoryCandidate first = *candidateOf(*applications, one.processId());
    EXPECT_EQ(first.bundlePath, "x11-class:shared/one");
    EXPECT_EQ(first.name, "Shared (one)");
    // The class part is the same as for the first process; the instance alone keeps the two paths
    // apart.
    EXPECT_EQ(candidateOf(*applications, two.processId())->bundlePath, "x11-class:shared/two");
    EXPECT_TRUE(applications->windowIcon(first.bundlePath).isNull()); // xterm carries no icon
    // Both terminals would go on sleeping, so they are killed and waited for before their QProcess
    // objects are destroyed.
    one.kill();
    two.kill();
    one.waitForFinished();
    two.waitForFinished();
}
