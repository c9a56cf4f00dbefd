/*
 * Checks the loader that scans the applications in the background and installs a search index with
 * the list it came from. buildIfNeeded() is limited by time and by a stamp of the entries, while
 * rebuild() passes over both. The scan, the stamp and the clock are handed in as functions, so the
 * tests count scans and move time without waiting. Results arrive through the event loop, so a
 * test has to run waitForIndex() before it looks at them.
 */
#include "core/panel/AppIndexLoader.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <future>

using namespace quorvel;

namespace {

InstalledAppList appsNamed(const QString& name)
{
    return { InstalledApp { name, QStringLiteral("/apps/") + name + QStringLiteral(".desktop"), {},
        name + QStringLiteral(".desktop") } };
}

// Runs the event loop until the loader installs a result (or a generous safety limit passes).
bool waitForIndex(AppIndexLoader& loader)
{
    QEventLoop loop;
    bool changed = false;
    // The callback refers to locals of this function, so the connection is cut before they go out
    // of scope.
    const auto connection = QObject::connect(&loader, &AppIndexLoader::indexChanged, &loop, [&] {
        changed = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return changed;
}

} // namespace

TEST(AppIndexLoader, BuildsAtMostOnceAMinute)
{
    // Atomic because the scan that counts it runs on another thread than the test.
    std::atomic<int> scans = 0;
    auto now = std::chrono::steady_clock::time_point();
    AppIndexLoader loader(
        [&] { return appsNamed(QStringLiteral("Scan %1").arg(++scans)); }, {}, [&] { return now; });
    EXPECT_FALSE(loader.index());
    EXPECT_TRUE(loader.buildIfNeeded());
    EXPECT_FALSE(loader.buildIfNeeded()); // a build under way counts
    ASSERT_TRUE(waitForIndex(loader));
    ASSERT_TRUE(loader.index());
    EXPECT_EQ(loader.index()->search(QStringLiteral("scan"), 30).size(), 1);
    EXPECT_EQ(loader.apps(), appsNamed(QStringLiteral("Scan 1")));

    // At exactly 60 seconds a build is still refused; it takes 61 to get one. The clock stands
    // still in between, so the time the scan really takes does not matter.
    now += std::chrono::seconds(60);
    EXPECT_FALSE(loader.buildIfNeeded());
    now += std::chrono::seconds(1);
    EXPECT_TRUE(loader.buildIfNeeded());
    ASSERT_TRUE(waitForIndex(loader));
    EXPECT_EQ(loader.apps(), appsNamed(QStringLiteral("Scan 2")));
    EXPECT_EQ(scans, 2);
}

TEST(AppIndexLoader, ScansAgainOnlyWhenTheStampChangedOrWhenAsked)
{
    std::atomic<int> scans = 0;
    std::atomic<int> stamp = 1;
    auto now = std::chrono::steady_clock::time_point();
    AppIndexLoader loader([&] { return appsNamed(QStringLiteral("Scan %1").arg(++scans)); },
        [&] { return QByteArray::number(stamp.load()); }, [&] { return now; });
    ASSERT_TRUE(loader.buildIfNeeded());
    ASSERT_TRUE(waitForIndex(loader));

    now += std::chrono::seconds(61);
    EXPECT_TRUE(loader.buildIfNeeded()); // same stamp: ends without scanning
    now += std::chrono::seconds(61);
    stamp = 2;
    EXPECT_TRUE(loader.buildIfNeeded());
    // The build with the unchanged stamp announces nothing, so this wait ends with the second one,
    // and two scans in all are right.
    ASSERT_TRUE(waitForIndex(loader)); // the queue ran the stamped build first
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(loader.apps(), appsNamed(QStringLiteral("Scan 2")));

    // Neither the clock nor the stamp has moved since the last build, so buildIfNeeded() would not
    // lead to a scan here.
    loader.rebuild(); // the language changed the names: the stamp does not count
    ASSERT_TRUE(waitForIndex(loader));
    EXPECT_EQ(scans, 3);
}

TEST(AppIndexLoader, ALateBuildNeverReplacesANewerOne)
{
    std::promise<void> firstStarted;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> scans = 0;
    AppIndexLoader loader([&] {
        const int number = ++scans;
        if (number == 1) {
            firstStarted.set_value();
            released.wait(); // the first scan is slow
        }
        return appsNamed(QStringLiteral("Scan %1").arg(number));
    });
    int changes = 0;
    QObject::connect(&loader, &AppIndexLoader::indexChanged, [&] { ++changes; });
    loader.rebuild();
    // Makes sure that the slow scan has taken number 1 before the second build is asked for;
    // otherwise the two could swap roles.
    firstStarted.get_future().wait();
    loader.rebuild();
    // Released only after the second request, so the first result is already out of date when it
    // is ready. One change in total shows that it was dropped without a signal.
    release.set_value();
    ASSERT_TRUE(waitForIndex(loader));
    EXPECT_EQ(loader.apps(), appsNamed(QStringLiteral("Scan 2")));
    EXPECT_EQ(changes, 1);
}

TEST(AppIndexLoader, ALoaderGoneBeforeItsBuildEndsReceivesNothing)
{
    // Declared outside the block because it is read after the loader is gone. It may still be 0,
    // if the loader went before its scan began.
    std::atomic<int> scans = 0;
    {
        AppIndexLoader loader([&] {
            ++scans;
            return appsNamed(QStringLiteral("Gone"));
        });
        loader.rebuild();
    }
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec(); // a delivery to the destroyed loader would crash here
    EXPECT_LE(scans, 1);
}
