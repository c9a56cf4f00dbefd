/*
 * Checks, with a clock the test moves by hand, how long a stored application list is returned and
 * that an expired one stays gone.
 */
#include "core/panel/InstalledAppCatalogCache.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(InstalledAppCatalogCache, KeepsAListForItsMaximumAgeThenForgetsIt)
{
    QDateTime now(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    // The lambda captures now by reference, so each change to now moves the clock of the cache.
    InstalledAppCatalogCache cache(300, [&] { return now; });
    const InstalledAppList apps { { "Terminal", "/usr/share/applications/terminal.desktop",
        "utilities-terminal", "terminal.desktop" } };
    EXPECT_FALSE(cache.snapshot());
    cache.store(apps);
    now = now.addSecs(-30); // the clock moved back
    EXPECT_EQ(cache.snapshot(), apps);
    // The age is now -30 + 330 = 300 seconds, exactly the maximum, which still counts as fresh;
    // one millisecond more does not.
    now = now.addSecs(330);
    EXPECT_EQ(cache.snapshot(), apps);
    now = now.addMSecs(1);
    EXPECT_FALSE(cache.snapshot());
    now = now.addSecs(-100);
    EXPECT_FALSE(cache.snapshot()); // dropped until the next store
    cache.store({});
    // A stored empty list is a valid snapshot, unlike the empty optional for nothing stored.
    EXPECT_EQ(cache.snapshot(), InstalledAppList());
}
