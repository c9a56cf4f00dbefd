#include "app/shell/ExitDeadline.h"
#include "core/foundation/WriteProgress.h"
#include "core/recording/RecordingWorkProgress.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quorvel;

namespace {

struct Ending {
    int status = -1;
    qint64 milliseconds = 0;
    QByteArray standardError;
};

// Runs `child` in a forked process, which only the exit deadline may end, and reports how it ended.
// A child the deadline never ends is killed by an alarm, long after any deadline here.
Ending endingOf(const std::function<void()>& child)
{
    int errors[2];
    if (::pipe(errors) != 0)
        return {};
    QElapsedTimer elapsed;
    elapsed.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(30);
        ::dup2(errors[1], STDERR_FILENO);
        child();
        for (;;)
            ::pause();
    }
    ::close(errors[1]);
    Ending ending;
    QFile stream;
    stream.open(errors[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // The read ends with the process, which holds the other end.
    ending.standardError = stream.readAll();
    ::waitpid(pid, &ending.status, 0);
    ending.milliseconds = elapsed.elapsed();
    return ending;
}

void write(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("frames");
}

TEST(ExitDeadline, RecordingWorkKeepsTheProcessWhileItMovesAndItsIncompleteGifGoesWhenItStops)
{
    struct Case {
        const char* name;
        bool completed;
    };
    for (const Case c : { Case { "incomplete", false }, Case { "completed", true } }) {
        QTemporaryDir folder;
        const QString movie = folder.filePath(QStringLiteral("Recording.mov"));
        const QString gif = folder.filePath(QStringLiteral("Recording.gif"));
        write(movie);
        write(gif);
        const Ending ending = endingOf([&] {
            const std::shared_ptr<RecordingWorkProgress> progress = ExitDeadline::workProgress();
            progress->fileStarted(gif);
            // The main thread's own deadline would have passed long before the work stops.
            ExitDeadline::arm(0.2, "the main thread");
            ExitDeadline::armWhileWorkMoves(0.5, "the GIF export");
            for (int frame = 0; frame < 15; ++frame) {
                progress->advanced();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (c.completed)
                progress->fileCompleted();
        });
        ASSERT_TRUE(WIFEXITED(ending.status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(ending.status), 1) << c.name;
        EXPECT_GE(ending.milliseconds, 1500) << c.name;
        EXPECT_TRUE(ending.standardError.contains("Still running: the GIF export"))
            << ending.standardError.toStdString();
        EXPECT_TRUE(QFileInfo::exists(movie)) << c.name;
        EXPECT_EQ(QFileInfo::exists(gif), c.completed) << c.name;
    }
}

TEST(ExitDeadline, AHistorySaveKeepsTheProcessWhileItsBytesMoveAndAStuckOneIsEnded)
{
    struct Case {
        const char* name;
        bool finishes; // the save ends after its last block; otherwise it stops moving
        bool inOneDiskWait; // its bytes go in one long wait for the disk, as a sync on a busy disk
    };
    for (const Case c :
        { Case { "finishes", true, false }, Case { "stuck", false, false }, Case { "syncs", true, true } }) {
        const Ending ending = endingOf([&] {
            const auto save = std::make_shared<WriteProgress>();
            ExitDeadline::spareWhileWriting(save, 0.5, "the clipboard history save");
            save->started();
            // The teardown's own deadline would have passed long before the save ends.
            ExitDeadline::arm(0.2, "the teardown");
            if (c.inOneDiskWait) {
                save->waitingForDisk(true);
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                save->waitingForDisk(false);
            } else {
                for (int block = 0; block < 15; ++block) {
                    save->advanced();
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
            if (c.finishes)
                save->finished();
        });
        ASSERT_TRUE(WIFEXITED(ending.status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(ending.status), 1) << c.name;
        EXPECT_GE(ending.milliseconds, 1500) << c.name;
        EXPECT_EQ(
            ending.standardError.contains("the clipboard history save, which wrote nothing for"), !c.finishes)
            << ending.standardError.toStdString();
    }
}

// A disk that never answers (a hard NFS mount whose server went away) holds a save in its sync for
// ever, and a crawling one keeps its bytes moving for ever, while the main thread re-arms its
// deadline as it waits: the quit still ends at its limit and says what it gave up.
TEST(ExitDeadline, AQuitEndsAtItsLimitWhateverTheSaveItWaitsForDoes)
{
    struct Case {
        const char* name;
        bool heldByTheDisk;
        const char* givenUp;
    };
    for (const Case c :
        { Case { "held by the disk", true,
              "Given up: the clipboard history save, which was waiting for the disk to take its bytes." },
            Case { "crawling", false, "Given up: the clipboard history save, which was still writing." } }) {
        const Ending ending = endingOf([&] {
            const auto save = std::make_shared<WriteProgress>();
            ExitDeadline::spareWhileWriting(save, 0.5, "the clipboard history save");
            save->started();
            if (c.heldByTheDisk)
                save->waitingForDisk(true);
            ExitDeadline::limitTo(2.0);
            for (;;) {
                ExitDeadline::arm(0.3, "the clipboard history save");
                if (!c.heldByTheDisk)
                    save->advanced();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        ASSERT_TRUE(WIFEXITED(ending.status)) << c.name << ": not ended by its limit";
        // What it gave up is lost: whoever asked for the quit must not see success.
        EXPECT_EQ(WEXITSTATUS(ending.status), 1) << c.name;
        EXPECT_GE(ending.milliseconds, 2000) << c.name;
        EXPECT_TRUE(ending.standardError.contains("ending at its limit of 2 s."))
            << ending.standardError.toStdString();
        EXPECT_TRUE(ending.standardError.contains(c.givenUp)) << ending.standardError.toStdString();
    }
}

// A signal asked for the quit while the main thread is stuck in long work (a huge text laid out):
// the process still ends at the quit's limit, and says the main thread did not answer. Once the
// main thread takes the quit up, its own deadlines and words count.
TEST(ExitDeadline, AQuitAskedByASignalEndsAtItsLimitWhetherOrNotTheMainThreadAnswers)
{
    struct Case {
        const char* name;
        bool answers;
        const char* line;
    };
    for (const Case c :
        { Case { "stuck", false,
              "the main thread did not answer, ending at its limit of 1 s. Given up: what the "
              "main thread had not saved yet, and the clipboard history save, which was "
              "still writing." },
            Case { "answers", true,
                "ending at its limit of 1 s. Given up: the question about unsaved documents." } }) {
        const Ending ending = endingOf([&] {
            const auto save = std::make_shared<WriteProgress>();
            ExitDeadline::spareWhileWriting(save, 0.5, "the clipboard history save");
            save->started();
            ExitDeadline::quitAsked(1.0);
            // A second signal moves nothing.
            ExitDeadline::quitAsked(20.0);
            if (c.answers)
                save->finished();
            for (;;) {
                if (c.answers)
                    ExitDeadline::arm(0.3, "the question about unsaved documents");
                else
                    save->advanced();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        ASSERT_TRUE(WIFEXITED(ending.status)) << c.name << ": not ended by its limit";
        EXPECT_EQ(WEXITSTATUS(ending.status), 1) << c.name;
        EXPECT_GE(ending.milliseconds, 1000) << c.name;
        EXPECT_LT(ending.milliseconds, 10000) << c.name;
        EXPECT_TRUE(ending.standardError.contains(c.line)) << ending.standardError.toStdString();
        EXPECT_EQ(ending.standardError.count('\n'), 1) << ending.standardError.toStdString();
    }
}

} // namespace
