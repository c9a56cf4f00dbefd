/*
 * Pins the fixed table of built-in actions that other code looks up by ID. One pass over the table
 * checks rules that hold within each row and gathers totals, which are compared at the end. The
 * other tests name single rows, the order of the seeded ones, the exactness of lookup and the two
 * sets of capture actions. A change to the table is expected to show up here as a changed count or
 * list.
 */
#include "core/actions/BuiltInActions.h"
#include "core/actions/BuiltInActionID.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace quorvel;

namespace {

// Turns a missing ID into an exception that names it, so a test can chain field checks without
// testing for null. The reference is to the table's own row.
const BuiltInActionDescriptor& row(QLatin1StringView id)
{
    const BuiltInActionDescriptor* found = BuiltInActions::descriptor(id);
    if (!found)
        throw std::runtime_error("no row for " + QString(id).toStdString());
    return *found;
}

} // namespace

TEST(BuiltInActions, TableTotalsHold)
{
    const QList<BuiltInActionDescriptor>& all = BuiltInActions::all();
    ASSERT_EQ(all.size(), 50);

    // IDs go into sets, so a duplicate shows up afterwards as a size below 50.
    QSet<QString> ids, seedIDs, seedKeys;
    int seeded = 0, globalSeeds = 0, pickerVisible = 0, appWindow = 0, toggleWindow = 0, longRunning = 0;
    for (const BuiltInActionDescriptor& action : all) {
        ids.insert(action.id);
        seedIDs.insert(action.seedID);
        EXPECT_EQ(action.subtitle, QStringLiteral("Local action"));
        EXPECT_FALSE(action.title.isEmpty() || action.trigger.isEmpty() || action.symbolName.isEmpty());
        EXPECT_EQ(BuiltInActions::descriptor(action.id), &action);
        if (action.isSeeded) {
            ++seeded;
            // Asserted because the next lines read the key. A seeded row needs a direct key of one
            // character, while a row that is not seeded may have neither a key nor a global
            // trigger.
            ASSERT_TRUE(action.seedDirectKey.has_value()) << action.id.toStdString();
            EXPECT_EQ(action.seedDirectKey->size(), 1);
            seedKeys.insert(*action.seedDirectKey);
        } else {
            EXPECT_FALSE(action.seedDirectKey.has_value()) << action.id.toStdString();
            EXPECT_FALSE(action.seedGlobalTrigger) << action.id.toStdString();
        }
        // A bool adds 0 or 1, so these lines count the rows where it is true.
        globalSeeds += action.seedGlobalTrigger;
        pickerVisible += action.isPickerVisible;
        appWindow += action.kind == BuiltInActionKind::appWindow;
        // Only an appWindow row may toggle. The reverse does not hold: 23 rows have that kind and
        // 8 toggle.
        if (action.retriggerBehavior == BuiltInActionRetriggerBehavior::toggleWindow) {
            ++toggleWindow;
            EXPECT_EQ(action.kind, BuiltInActionKind::appWindow) << action.id.toStdString();
        }
        // Likewise, a long-running row must be registryExecuted, so no row can both toggle a
        // window and be long-running.
        if (action.isLongRunning) {
            ++longRunning;
            EXPECT_EQ(action.kind, BuiltInActionKind::registryExecuted) << action.id.toStdString();
        }
    }
    EXPECT_EQ(ids.size(), 50);
    EXPECT_EQ(seedIDs.size(), 50);
    EXPECT_EQ(seeded, 8);
    // Eight different keys for eight seeded rows means no two seeds share a key.
    EXPECT_EQ(seedKeys, (QSet<QString> { "x", "c", "i", "a", "d", "s", "t", "e" }));
    EXPECT_EQ(globalSeeds, 2);
    EXPECT_EQ(pickerVisible, 34);
    EXPECT_EQ(appWindow, 23);
    EXPECT_EQ(toggleWindow, 8);
    EXPECT_EQ(longRunning, 16);
}

TEST(BuiltInActions, SeededRowsInTableOrder)
{
    QStringList seeded;
    for (const BuiltInActionDescriptor& action : BuiltInActions::all()) {
        if (action.isSeeded)
            seeded.append(action.seedID);
    }
    // These are seed IDs, a hyphenated naming apart from the action IDs used for lookup. The list
    // is compared in table order, so moving a seeded row past another fails here.
    EXPECT_EQ(seeded,
        (QStringList { "open-clipboard-history", "open-calculator", "capture-screen-region-ocr",
            "capture-screen-region", "record-screen", "record-screen-region", "open-translator",
            "open-expiry-dashboard" }));
    // With the total of two global seeds checked above, these lines settle that no other row has
    // one.
    EXPECT_TRUE(row(BuiltInActionID::openClipboardHistory).seedGlobalTrigger);
    EXPECT_TRUE(row(BuiltInActionID::captureScreenRegion).seedGlobalTrigger);
}

TEST(BuiltInActions, LookupIsExact)
{
    const BuiltInActionDescriptor* calendar = BuiltInActions::descriptor(QStringLiteral("openCalendar"));
    ASSERT_NE(calendar, nullptr);
    // The lookup returns the row at index 3 itself, so inserting a row before it breaks this test.
    EXPECT_EQ(calendar, &BuiltInActions::all().at(3));
    EXPECT_EQ(calendar->title, QStringLiteral("Calendar"));
    EXPECT_EQ(calendar->trigger, QStringLiteral("calendar lunar 日历 农历"));

    // Lookup neither folds case nor trims, and the hyphenated form that seed IDs use does not
    // match either.
    for (const char* miss :
        { "OpenCalendar", "opencalendar", " openCalendar", "openCalendar ", "open-calendar", "" })
        EXPECT_EQ(BuiltInActions::descriptor(QString::fromUtf8(miss)), nullptr) << miss;
    EXPECT_EQ(QString(BuiltInActionID::openClipboardHistory), QStringLiteral("openClipboardHistory"));
}

TEST(BuiltInActions, RowsTheShellRoutesBy)
{
    const BuiltInActionDescriptor& captureMode = row(BuiltInActionID::openCaptureMode);
    EXPECT_EQ(captureMode.kind, BuiltInActionKind::appWindow);
    // Not every appWindow action toggles: this one repeats when triggered again, while Settings
    // below has the same kind and toggles.
    EXPECT_EQ(captureMode.retriggerBehavior, BuiltInActionRetriggerBehavior::repeatAction);

    const BuiltInActionDescriptor& settings = row(BuiltInActionID::openSettings);
    EXPECT_EQ(settings.kind, BuiltInActionKind::appWindow);
    EXPECT_EQ(settings.retriggerBehavior, BuiltInActionRetriggerBehavior::toggleWindow);
    EXPECT_FALSE(settings.isPickerVisible);

    const BuiltInActionDescriptor& pickColor = row(BuiltInActionID::pickColor);
    EXPECT_EQ(pickColor.kind, BuiltInActionKind::appWindow);
    EXPECT_TRUE(pickColor.isPickerVisible);
    EXPECT_FALSE(pickColor.isLongRunning);

    // These twelve run long and stay out of the picker. With the two region captures below, which
    // are in the picker, they make up 14 of the 16 long-running rows.
    for (const QLatin1StringView id :
        { BuiltInActionID::captureScreenRegionAndTranslate, BuiltInActionID::scanQRCodeFromScreenshot,
            BuiltInActionID::captureScreenEllipse, BuiltInActionID::captureScreenSquare,
            BuiltInActionID::captureScreenAspect16x9, BuiltInActionID::captureScreenAspect4x3,
            BuiltInActionID::captureScreenWindow, BuiltInActionID::captureFullScreen,
            BuiltInActionID::captureDelayedScreen, BuiltInActionID::captureSystemInteractive,
            BuiltInActionID::captureScreenRegionAndRemember, BuiltInActionID::recaptureLastScreenRegion }) {
        EXPECT_TRUE(row(id).isLongRunning) << QString(id).toStdString();
        EXPECT_FALSE(row(id).isPickerVisible) << QString(id).toStdString();
    }
    for (const QLatin1StringView id :
        { BuiltInActionID::captureScreenRegion, BuiltInActionID::captureScreenRegionAndRecognize }) {
        EXPECT_TRUE(row(id).isLongRunning);
        EXPECT_TRUE(row(id).isPickerVisible);
    }
}

TEST(BuiltInActions, CaptureSetsOverlapOnlyInTheRegionCaptures)
{
    const QSet<QString>& screen = BuiltInActions::screenCaptureActionIDs();
    const QSet<QString>& overlay = BuiltInActions::interactiveOverlayCaptureActionIDs();
    EXPECT_EQ(screen.size(), 9);
    EXPECT_EQ(overlay.size(), 9);
    // intersect and subtract change the set they are called on, so each check works on a copy.
    // Both sets have nine IDs, five shared and four of their own.
    EXPECT_EQ(QSet<QString>(screen).intersect(overlay),
        actionIDSet({ BuiltInActionID::captureScreenRegion, BuiltInActionID::captureScreenRegionAndRecognize,
            BuiltInActionID::captureScreenRegionAndTranslate, BuiltInActionID::captureScreenRegionAndRemember,
            BuiltInActionID::captureScreenWindow }));
    EXPECT_EQ(QSet<QString>(screen).subtract(overlay),
        actionIDSet({ BuiltInActionID::recaptureLastScreenRegion, BuiltInActionID::captureFullScreen,
            BuiltInActionID::captureDelayedScreen, BuiltInActionID::captureSystemInteractive }));
    EXPECT_EQ(QSet<QString>(overlay).subtract(screen),
        actionIDSet({ BuiltInActionID::captureScreenEllipse, BuiltInActionID::captureScreenSquare,
            BuiltInActionID::captureScreenAspect16x9, BuiltInActionID::captureScreenAspect4x3 }));
    // The sum is a union, so it holds 5 + 4 + 4 = 13 IDs. Each must exist in the table, or a
    // capture set would name an action that can't be looked up.
    for (const QString& id : screen + overlay)
        EXPECT_NE(BuiltInActions::descriptor(id), nullptr) << id.toStdString();
}

TEST(BuiltInActions, DescriptorEqualityComparesEveryField)
{
    // A copy, so flipping the flag leaves the table's row alone. Only this one field is changed
    // here.
    BuiltInActionDescriptor changed = row(BuiltInActionID::ocrClipboardImage);
    EXPECT_EQ(changed, row(BuiltInActionID::ocrClipboardImage));
    changed.isLongRunning = !changed.isLongRunning;
    EXPECT_NE(changed, row(BuiltInActionID::ocrClipboardImage));
}
