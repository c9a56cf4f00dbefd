/*
 * Builds one table that joins each built-in action with its category, tint, surfaces and module
 * ids, then answers lookups and visibility queries from it. Category and tint come from ordered
 * groups of ids, surfaces from the descriptor's flags and the favourites set. The tables are
 * function-local statics, so each is built on first use, and asking for an entry by id builds the
 * catalog first if need be. Module state is not stored: the caller passes it to each visibility
 * query, where it is tested against the entry's module ids.
 */
#include "core/actions/ActionCatalog.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/FeatureModules.h"
#include "core/actions/TableIndex.h"

#include <QHash>

#include <algorithm>

namespace quorvel::ActionCatalog {
namespace {

namespace ID = BuiltInActionID;

// The order of such groups in their list matters once an id stands in more than one: the earlier
// group decides.
template <typename Value> struct IDGroup {
    Value value;
    QSet<QString> ids;
};

// First match wins; an action in no group is a tool.
const QList<IDGroup<ActionCatalogCategory>>& categoryGroups()
{
    static const QList<IDGroup<ActionCatalogCategory>> groups {
        { ActionCatalogCategory::capture,
            actionIDSet({ ID::openCaptureMode, ID::pickColor, ID::captureScreenRegionAndRecognize,
                ID::captureScreenRegion, ID::captureScreenEllipse, ID::captureScreenSquare,
                ID::captureScreenAspect16x9, ID::captureScreenAspect4x3, ID::captureScreenWindow,
                ID::captureFullScreen, ID::captureDelayedScreen, ID::captureSystemInteractive,
                ID::captureScreenRegionAndRemember, ID::recaptureLastScreenRegion,
                ID::scanQRCodeFromScreenshot, ID::pinLastScreenshot, ID::annotateLastScreenshot,
                ID::openAnnotationLibrary, ID::togglePinnedScreenshots, ID::startScreenRecording,
                ID::startRegionScreenRecording, ID::pauseScreenRecording, ID::stopScreenRecording,
                ID::captureScreenRegionAndTranslate }) },
        { ActionCatalogCategory::clipboard,
            actionIDSet({ ID::cleanClipboardText, ID::redactClipboardText, ID::openClipboardHistory,
                ID::ocrClipboardImage, ID::translateClipboardText, ID::uppercaseClipboardText,
                ID::lowercaseClipboardText, ID::titleCaseClipboardText, ID::sortClipboardLines,
                ID::urlEncodeClipboardText, ID::urlDecodeClipboardText, ID::prettyPrintJSONClipboard,
                ID::minifyJSONClipboard, ID::copyFilesAsMarkdownLinks }) },
        { ActionCatalogCategory::windowSystem,
            actionIDSet({ ID::windowLeftHalf, ID::windowRightHalf, ID::windowMaximize, ID::windowCenter,
                ID::toggleKeepAwake, ID::toggleDesktopIcons }) },
    };
    return groups;
}

// First match wins; an action in no group is neutral.
const QList<IDGroup<ActionCatalogTint>>& tintGroups()
{
    // Independent of the category groups, so an action needs listing in both to get both:
    // captureScreenRegionAndTranslate is in the capture category but in no group here, and so
    // comes out neutral.
    static const QList<IDGroup<ActionCatalogTint>> groups {
        { ActionCatalogTint::purple,
            actionIDSet({ ID::openCaptureMode, ID::captureScreenRegion, ID::captureScreenEllipse,
                ID::captureScreenSquare, ID::captureScreenAspect16x9, ID::captureScreenAspect4x3,
                ID::captureScreenRegionAndRemember, ID::recaptureLastScreenRegion, ID::captureScreenWindow,
                ID::captureFullScreen, ID::captureDelayedScreen, ID::captureSystemInteractive }) },
        { ActionCatalogTint::pink, actionIDSet({ ID::pickColor, ID::cleanClipboardText }) },
        { ActionCatalogTint::indigo,
            actionIDSet({ ID::scanQRCodeFromScreenshot, ID::ocrClipboardImage,
                ID::captureScreenRegionAndRecognize }) },
        { ActionCatalogTint::blue,
            actionIDSet({ ID::pinLastScreenshot, ID::urlEncodeClipboardText, ID::urlDecodeClipboardText }) },
        { ActionCatalogTint::red, actionIDSet({ ID::annotateLastScreenshot, ID::openCalendar }) },
        { ActionCatalogTint::orange, actionIDSet({ ID::prettyPrintJSONClipboard, ID::minifyJSONClipboard }) },
        { ActionCatalogTint::teal, actionIDSet({ ID::sortClipboardLines, ID::copyFilesAsMarkdownLinks }) },
        { ActionCatalogTint::green,
            actionIDSet(
                { ID::uppercaseClipboardText, ID::lowercaseClipboardText, ID::titleCaseClipboardText }) },
        { ActionCatalogTint::yellow, actionIDSet({ ID::openClipboardHistory }) },
        { ActionCatalogTint::brown, actionIDSet({ ID::openMarkdown }) },
    };
    return groups;
}

// Walks the groups in list order with one set lookup in each. For openCalendar no category group
// matches, so the fallback `tools` is returned, while the tint groups give red.
template <typename Value>
Value firstGroupOf(const QString& id, const QList<IDGroup<Value>>& groups, Value fallback)
{
    for (const IDGroup<Value>& group : groups) {
        if (group.ids.contains(id))
            return group.value;
    }
    return fallback;
}

// Consulted only with the ids of built-in descriptors, so an id listed here without a descriptor
// would add no entry to the menu bar.
const QSet<QString>& menuBarFavoriteActionIDs()
{
    static const QSet<QString> ids
        = actionIDSet({ ID::captureScreenRegion, ID::captureScreenRegionAndRecognize,
            ID::startScreenRecording, ID::startRegionScreenRecording, ID::pickColor, ID::openClipboardHistory,
            ID::openCalendar, ID::openMarkdown, ID::openCalculator, ID::openTranslator });
    return ids;
}

// The picker flag chooses between two search surfaces and specializedUI, so the set is never
// empty. The favourite and seed surfaces are added on top of either: a picker-visible, seeded
// favourite ends up on four surfaces, a hidden action with neither on one.
QSet<ActionCatalogSurface> surfaces(const BuiltInActionDescriptor& descriptor)
{
    QSet<ActionCatalogSurface> placed;
    if (descriptor.isPickerVisible)
        placed << ActionCatalogSurface::panelSearch << ActionCatalogSurface::bindingPicker;
    else
        placed << ActionCatalogSurface::specializedUI;
    if (menuBarFavoriteActionIDs().contains(descriptor.id))
        placed << ActionCatalogSurface::menuBarFavorite;
    if (descriptor.isSeeded)
        placed << ActionCatalogSurface::seedDefaults;
    return placed;
}

QList<ActionCatalogEntry> makeCatalog()
{
    QList<ActionCatalogEntry> entries;
    entries.reserve(BuiltInActions::all().size());
    for (const BuiltInActionDescriptor& descriptor : BuiltInActions::all()) {
        QList<FeatureModuleID> moduleIDs;
        // Only the ids of the owning modules are kept; whether those modules are enabled is asked
        // at query time, so the catalog need not be rebuilt when one is switched.
        for (const FeatureModuleDescriptor& module : FeatureModules::modules(descriptor.id))
            moduleIDs.append(module.id);
        entries.append({
            .descriptor = descriptor,
            .category = firstGroupOf(descriptor.id, categoryGroups(), ActionCatalogCategory::tools),
            .moduleIDs = std::move(moduleIDs),
            .surfaces = surfaces(descriptor),
            .semanticTint = firstGroupOf(descriptor.id, tintGroups(), ActionCatalogTint::neutral),
        });
    }
    return entries;
}

// One disabled owner is enough to hide an action, even if its other modules are enabled. all_of is
// true for an empty list, so for an action without modules the surface alone decides.
bool isVisible(const ActionCatalogEntry& entry, ActionCatalogSurface surface, const FeatureModuleState& state)
{
    return entry.surfaces.contains(surface)
        && std::all_of(entry.moduleIDs.cbegin(), entry.moduleIDs.cend(),
            [&](FeatureModuleID id) { return state.isEnabled(id); });
}

} // namespace

const QList<ActionCatalogEntry>& all()
{
    // The list stays unchanged after it is built, which keeps the addresses of its entries valid
    // for the index in entry().
    static const QList<ActionCatalogEntry> catalog = makeCatalog();
    return catalog;
}

const ActionCatalogEntry* entry(const QString& actionID)
{
    // The index yields pointers to the rows, so it has to be built over the static list that all()
    // returns by reference; built over a temporary copy, they would dangle.
    static const auto entriesByID = indexRows(all(), [](const ActionCatalogEntry& row) { return row.id(); });
    return entriesByID.value(actionID, nullptr);
}

// Returns copies chosen for the state as it is now; after a module is switched the caller has to
// ask again.
QList<ActionCatalogEntry> visibleEntries(ActionCatalogSurface surface, const FeatureModuleState& state)
{
    QList<ActionCatalogEntry> visible;
    for (const ActionCatalogEntry& entry : all()) {
        if (isVisible(entry, surface, state))
            visible.append(entry);
    }
    return visible;
}

// Applies the same isVisible() test in the same order as visibleEntries(), so both offer the same
// actions; a change to the rule belongs in isVisible() to keep them in step.
QList<BuiltInActionDescriptor> visibleDescriptors(
    ActionCatalogSurface surface, const FeatureModuleState& state)
{
    QList<BuiltInActionDescriptor> visible;
    for (const ActionCatalogEntry& entry : all()) {
        if (isVisible(entry, surface, state))
            visible.append(entry.descriptor);
    }
    return visible;
}

} // namespace quorvel::ActionCatalog
