/*
 * Checks how the store remembers recent captures and how the pinning service reads the latest one.
 * Recording updates the latest snapshot and, when there is a region, a short newest-first list and
 * the last region, which are saved to the preferences only if persistence is on. The service then
 * hands out the snapshot's image bytes or throws an error that names what is lacking.
 */
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/capture/PinnedScreenshotService.h"
#include "core/settings/PreferenceStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

ScreenCaptureRegion region(qint64 x, std::optional<QString> uuid = QStringLiteral("U"))
{
    return { x, 0, 100, 100, 1, uuid };
}

ScreenCaptureResult captureOf(std::optional<ScreenCaptureRegion> captured)
{
    return { captured, CaptureOverlayAction::copy, std::nullopt };
}

QJsonArray regionsJson(std::initializer_list<ScreenCaptureRegion> regions)
{
    QJsonArray array;
    for (const ScreenCaptureRegion& r : regions)
        array.append(r.toJson());
    return array;
}

// A fixed clock lets a whole snapshot, time included, be compared for equality.
const QDateTime fixedTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);

} // namespace

// Recording 1 to 6 leaves 6, 5, 4, 3, 2. Recording 4 again moves it to the front instead of adding
// a copy. Region 5 with another UUID counts as a different region, so it goes in front and pushes
// out 2.
TEST(RecentScreenCaptureStore, KeepsTheFiveMostRecentRegionsOnce)
{
    PreferenceStore preferences;
    RecentScreenCaptureStore store(preferences, true, [] { return fixedTime; });
    int recorded = 0;
    store.onRecorded = [&](const ScreenCaptureResult&, const std::optional<QByteArray>&) { ++recorded; };

    for (qint64 x = 1; x <= 6; ++x)
        store.record(captureOf(region(x)), QByteArray("png"));
    store.record(captureOf(region(4)), std::nullopt);
    store.record(captureOf(region(5, "OTHER")), std::nullopt);
    EXPECT_EQ(store.recentRegions(),
        (QList<ScreenCaptureRegion> { region(5, "OTHER"), region(4), region(6), region(5), region(3) }));
    // The callback runs for every record, repeated regions included: 6 + 1 + 1 = 8.
    EXPECT_EQ(recorded, 8);
    EXPECT_EQ(preferences.value(RecentScreenCaptureStore::recentRegionsKey)->toArray().size(), 5);
    EXPECT_EQ(ScreenCaptureRegion::fromJson(*preferences.value(RecentScreenCaptureStore::lastRegionKey)),
        region(5, "OTHER"));

    // Without a region only the latest capture changes.
    store.record(captureOf(std::nullopt), QByteArray("colour"));
    // The snapshot is replaced as a whole, so it loses its region, while lastRegion keeps the
    // earlier one.
    EXPECT_EQ(store.snapshot(), (RecentScreenCapture { std::nullopt, QByteArray("colour"), fixedTime }));
    EXPECT_EQ(store.lastRegion(), region(5, "OTHER"));
}

TEST(RecentScreenCaptureStore, LoadsOnlyWholeListsOfDisplayBoundRegions)
{
    // It has no display UUID, so it is not accepted from the saved list or as the fallback last
    // region.
    const ScreenCaptureRegion unbound = ScreenCaptureRegion::make(9, 9, 10, 10, 1);
    QJsonArray withBadElement = regionsJson({ region(1) });
    // Here x is a string and the other fields are absent. One such element voids the whole list,
    // so even the valid region(1) is not kept.
    withBadElement.append(QJsonObject { { "x", "1" } });
    struct Case {
        const char* name;
        // An empty optional leaves the key unset, which is a different case from storing a value
        // of the wrong type.
        std::optional<QJsonValue> list;
        std::optional<QJsonValue> last;
        QList<ScreenCaptureRegion> expected;
    };
    // A longer list is cut to its first five entries in their saved order. When the list yields
    // nothing, a usable last region becomes a list of one.
    const Case cases[] = {
        { "seven valid",
            regionsJson({ region(1), region(2), region(3), region(4), region(5), region(6), region(7) }),
            std::nullopt, { region(1), region(2), region(3), region(4), region(5) } },
        { "none bound, falls back", regionsJson({ unbound }), region(8).toJson(), { region(8) } },
        { "one bad element, falls back", withBadElement, region(8).toJson(), { region(8) } },
        { "not a list", QJsonValue("x"), unbound.toJson(), {} },
        { "nothing", std::nullopt, std::nullopt, {} },
    };
    for (const Case& c : cases) {
        PreferenceStore preferences;
        if (c.list)
            preferences.setValue(RecentScreenCaptureStore::recentRegionsKey, *c.list);
        if (c.last)
            preferences.setValue(RecentScreenCaptureStore::lastRegionKey, *c.last);
        EXPECT_EQ(RecentScreenCaptureStore(preferences, true).recentRegions(), c.expected) << c.name;
    }
}

TEST(RecentScreenCaptureStore, WithoutPersistenceTheFileIsNeitherReadNorWritten)
{
    PreferenceStore preferences;
    // Planted so that a store which read the preferences despite the false flag would show
    // region(8) below.
    preferences.setValue(RecentScreenCaptureStore::lastRegionKey, region(8).toJson());
    RecentScreenCaptureStore store(preferences, false);
    EXPECT_TRUE(store.recentRegions().isEmpty());
    EXPECT_FALSE(store.lastRegion());
    store.record(captureOf(region(1)), std::nullopt);
    // Checks the list's key because the last region's key is already set by this test and would be
    // present either way.
    EXPECT_FALSE(preferences.contains(RecentScreenCaptureStore::recentRegionsKey));
    EXPECT_EQ(store.lastRegion(), region(1));
}

TEST(PinnedScreenshotService, NeedsALatestCaptureWithBytes)
{
    PreferenceStore preferences;
    RecentScreenCaptureStore store(preferences, false);
    // Built once, before anything is recorded; the later results change with each record, so the
    // service has to look at the store on every call.
    const PinnedScreenshotService service(store);
    // Turns the exception into a value that can be compared; an empty result means that nothing
    // was thrown.
    const auto failure = [&]() -> std::optional<PinnedScreenshotServiceError::Case> {
        try {
            service.imageDataForPinning();
        } catch (const PinnedScreenshotServiceError& error) {
            return error.which();
        }
        return std::nullopt;
    };
    EXPECT_EQ(failure(), PinnedScreenshotServiceError::Case::noRecentScreenshot);
    EXPECT_EQ(
        PinnedScreenshotServiceError(PinnedScreenshotServiceError::Case::noRecentScreenshot).description(),
        "Capture a screen region before pinning.");
    // A capture without bytes still replaces the snapshot, so the error changes from no screenshot
    // to no image data.
    store.record(captureOf(region(1)), std::nullopt);
    EXPECT_EQ(failure(), PinnedScreenshotServiceError::Case::noScreenshotImageData);
    store.record(captureOf(region(1)), QByteArray("png"));
    EXPECT_EQ(service.imageDataForPinning(), QByteArray("png"));
}
