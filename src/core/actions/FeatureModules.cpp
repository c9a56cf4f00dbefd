/*
 * Holds the module catalogue and answers which modules own an action and whether a given state
 * hides it. Two lookup tables are derived from the catalogue, one from action id to module ids and
 * one from module id to descriptor, and each is a function-local static filled on first use.
 * modules() goes through both tables, while the action and binding filters need only the first one
 * plus the caller's FeatureModuleState. No state is remembered here, so a caller has to ask again
 * with the new state after a module is switched.
 */
#include "core/actions/FeatureModules.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/TableIndex.h"

#include <QHash>

#include <algorithm>

namespace quorvel::FeatureModules {
namespace {

// Builds a row the user can switch off. It leaves isRequired and lockedReason at the descriptor's
// defaults, and required() starts from the same row so that the common fields are filled in one
// place.
FeatureModuleDescriptor toggleable(FeatureModuleID id, QString title, QString summary, QStringList actionIDs)
{
    FeatureModuleDescriptor module;
    module.id = id;
    module.title = std::move(title);
    module.summary = std::move(summary);
    module.actionIDs = std::move(actionIDs);
    return module;
}

// Builds a row that cannot be switched off. Setting isRequired is what makes FeatureModuleState
// drop the id from its disabled set, and lockedReason carries the text that says why.
FeatureModuleDescriptor required(
    FeatureModuleID id, QString title, QString summary, QStringList actionIDs, QString lockedReason)
{
    FeatureModuleDescriptor module
        = toggleable(id, std::move(title), std::move(summary), std::move(actionIDs));
    module.isRequired = true;
    module.lockedReason = std::move(lockedReason);
    return module;
}

// The order of the rows is the display order that all() returns. Moving a row does not change what
// modules() returns, because the action index sorts its ids. An action may stand in several rows
// and then depends on all of them: captureScreenRegionAndTranslate is listed by screenshot, ocr
// and translation. A module should list an action only once, since a second mention would put its
// id in the index twice. hardwareMonitor and quotaMonitor list no actions, so switching them off
// hides no action or binding through the queries below.
QList<FeatureModuleDescriptor> makeCatalogue()
{
    namespace ID = BuiltInActionID;
    return {
        required(FeatureModuleID::launcherCore, QStringLiteral("Launcher Core"),
            QStringLiteral("Panel, key bindings, search, and Settings access."),
            actionIDList({ ID::openSettings }),
            QStringLiteral("The panel, key binding editor, search, and Settings access are the recovery path "
                           "for every other module.")),
        toggleable(FeatureModuleID::screenshot, QStringLiteral("Screenshot"),
            QStringLiteral("Capture, annotate, pin, color pick, and repeat screenshot regions."),
            actionIDList({ ID::openCaptureMode, ID::pickColor, ID::captureScreenRegion,
                ID::captureScreenEllipse, ID::captureScreenSquare, ID::captureScreenAspect16x9,
                ID::captureScreenAspect4x3, ID::captureScreenRegionAndRecognize,
                ID::captureScreenRegionAndRemember, ID::captureScreenWindow, ID::captureFullScreen,
                ID::captureDelayedScreen, ID::captureSystemInteractive, ID::recaptureLastScreenRegion,
                ID::captureScreenRegionAndTranslate, ID::scanQRCodeFromScreenshot, ID::pinLastScreenshot,
                ID::annotateLastScreenshot, ID::openAnnotationLibrary, ID::togglePinnedScreenshots })),
        toggleable(FeatureModuleID::clipboardHistory, QStringLiteral("Clipboard History"),
            QStringLiteral("Search, preview, pin, and paste recent clipboard items."),
            actionIDList({ ID::openClipboardHistory })),
        toggleable(FeatureModuleID::calendar, QStringLiteral("Calendar"),
            QStringLiteral("Calendar and lunar date utility."), actionIDList({ ID::openCalendar })),
        toggleable(FeatureModuleID::calculator, QStringLiteral("Calculator"),
            QStringLiteral("Inline math, unit conversion, and Chinese uppercase amounts."),
            actionIDList({ ID::openCalculator })),
        toggleable(FeatureModuleID::markdown, QStringLiteral("Markdown"),
            QStringLiteral("Markdown editor and file-link helpers."),
            actionIDList({ ID::openMarkdown, ID::copyFilesAsMarkdownLinks })),
        toggleable(FeatureModuleID::textTools, QStringLiteral("Text Tools"),
            QStringLiteral(
                "Clipboard cleanup, redaction, case conversion, sorting, URL, and JSON transforms."),
            actionIDList({ ID::cleanClipboardText, ID::redactClipboardText, ID::uppercaseClipboardText,
                ID::lowercaseClipboardText, ID::titleCaseClipboardText, ID::sortClipboardLines,
                ID::urlEncodeClipboardText, ID::urlDecodeClipboardText, ID::prettyPrintJSONClipboard,
                ID::minifyJSONClipboard })),
        toggleable(FeatureModuleID::ocr, QStringLiteral("OCR"),
            QStringLiteral("Clipboard-image OCR and screenshot-to-text."),
            actionIDList({ ID::ocrClipboardImage, ID::captureScreenRegionAndRecognize,
                ID::captureScreenRegionAndTranslate })),
        toggleable(FeatureModuleID::translation, QStringLiteral("Translation"),
            QStringLiteral(
                "On-device clipboard translation: Chinese text goes to English, everything else to "
                "Chinese. This system has no offline translation engine for it, so its actions "
                "report translation as unavailable. Translation content is never uploaded."),
            actionIDList(
                { ID::translateClipboardText, ID::captureScreenRegionAndTranslate, ID::openTranslator })),
        toggleable(FeatureModuleID::windowTools, QStringLiteral("Window Arrangement"),
            QStringLiteral("Snap the previously focused window to the left/right half, maximize, or center "
                           "it — through the same window-manager requests auto-paste uses."),
            actionIDList({ ID::windowLeftHalf, ID::windowRightHalf, ID::windowMaximize, ID::windowCenter })),
        toggleable(FeatureModuleID::systemToggles, QStringLiteral("System Toggles"),
            QStringLiteral(
                "One-key switches: keep the screen awake; hide desktop files for a clean recording."),
            actionIDList({ ID::toggleKeepAwake, ID::toggleDesktopIcons })),
        toggleable(FeatureModuleID::expiryTracker, QStringLiteral("Expiry Tracker"),
            QStringLiteral("See at a glance how many days until every subscription, membership, domain, or "
                           "server expires. Fully local, no account, no network."),
            actionIDList({ ID::openExpiryDashboard })),
        toggleable(FeatureModuleID::screenRecording, QStringLiteral("Screen Recording"),
            QStringLiteral(
                "Record the full screen or a selected region to a local .mp4. System audio can be included; "
                "microphone narration is optional and off by default. Screen capture reads the X11 display "
                "like screenshots do, and the microphone is opened only when enabled."),
            actionIDList({ ID::startScreenRecording, ID::startRegionScreenRecording, ID::pauseScreenRecording,
                ID::stopScreenRecording })),
        toggleable(FeatureModuleID::hardwareMonitor, QStringLiteral("System Stats"),
            QStringLiteral(
                "Live CPU, memory, GPU, and network speed in the panel footer, plus an optional single "
                "tray tile. Reads public kernel counters only — zero permissions, no kernel module."),
            actionIDList({})),
        toggleable(FeatureModuleID::quotaMonitor, QStringLiteral("AI Quota Signals"),
            QStringLiteral(
                "Shows the account-level Codex quota from the user's official local Codex app-server. Ombril "
                "never handles credentials or conversation content; a recent field-whitelisted local usage "
                "record is used only as a short fallback. Off by default."),
            actionIDList({})),
    };
}

// Action id to the ids of its modules, each list in declaration order of the modules.
const QHash<QString, QList<FeatureModuleID>>& moduleIDsByActionID()
{
    // Inverts the catalogue once. The first use of an action id creates its empty list through
    // operator[], and each further module that lists the action appends to it. An id that no
    // module lists gets no entry at all, which isBuiltInActionEnabled() relies on to recognise it.
    static const QHash<QString, QList<FeatureModuleID>> index = [] {
        QHash<QString, QList<FeatureModuleID>> built;
        for (const FeatureModuleDescriptor& module : all()) {
            for (const QString& actionID : module.actionIDs)
                built[actionID].append(module.id);
        }
        // The loop above ran in display order, so the ids were appended in that order. Sorting by
        // enum value replaces it with the declaration order promised to callers of modules().
        for (QList<FeatureModuleID>& moduleIDs : built)
            std::stable_sort(moduleIDs.begin(), moduleIDs.end());
        return built;
    }();
    return index;
}

} // namespace

const QList<FeatureModuleDescriptor>& all()
{
    // Both lookup tables call all() while they are being filled, so this list is complete before
    // they read it. makeCatalogue() must not build a FeatureModuleState from a non-empty set: that
    // constructor looks up descriptors, which would enter this initialisation again before it has
    // finished.
    static const QList<FeatureModuleDescriptor> catalogue = makeCatalogue();
    return catalogue;
}

// Gives stored names rather than ids, the same form that
// FeatureModuleState::fromDisabledRawValues() takes. The summary of quotaMonitor tells the user
// that it is off by default, so the two have to be changed together.
QStringList defaultDisabledRawValues()
{
    return { storedName(FeatureModuleID::quotaMonitor) };
}

QString moduleDisabledMessage()
{
    return QStringLiteral("模块已关闭");
}

// Finds the row of a module, or null when the catalogue has none for the id. If two rows shared an
// id, the later one would be found, because inserting into the hash replaces the earlier entry.
const FeatureModuleDescriptor* descriptor(FeatureModuleID id)
{
    // The index holds pointers into the list owned by all(). They stay valid because that list is
    // const and built only once; indexing a temporary copy instead would leave them dangling.
    static const auto descriptorsByID
        = indexRows(all(), [](const FeatureModuleDescriptor& row) { return row.id; });
    return descriptorsByID.value(id, nullptr);
}

// Returns copies of the rows, so the caller may keep or change them without touching the
// catalogue.
QList<FeatureModuleDescriptor> modules(const QString& actionID)
{
    QList<FeatureModuleDescriptor> found;
    // For an unlisted action value() gives an empty list, so the loop does not run and the result
    // is empty.
    for (const FeatureModuleID id : moduleIDsByActionID().value(actionID)) {
        if (const FeatureModuleDescriptor* module = descriptor(id))
            found.append(*module);
    }
    return found;
}

bool isBuiltInActionEnabled(const QString& actionID, const FeatureModuleState& state)
{
    // Looks the action up without copying its list. An action without an entry has no owner that
    // could switch it off, so it counts as enabled.
    const auto found = moduleIDsByActionID().constFind(actionID);
    if (found == moduleIDsByActionID().constEnd())
        return true;
    // Every owner has to be on. With only ocr off, captureScreenRegionAndTranslate is disabled
    // although screenshot and translation are on, while captureScreenWindow, owned by screenshot
    // alone, stays enabled. openSettings belongs only to the required launcherCore and so is
    // enabled in every state.
    return std::all_of(
        found->cbegin(), found->cend(), [&](FeatureModuleID id) { return state.isEnabled(id); });
}

// Filters the built-in action table into a new list of copies. The table itself is left alone, so
// switching the module on again brings its actions back in their old places.
QList<BuiltInActionDescriptor> visibleBuiltInDescriptors(const FeatureModuleState& state)
{
    QList<BuiltInActionDescriptor> visible;
    for (const BuiltInActionDescriptor& action : BuiltInActions::all()) {
        if (isBuiltInActionEnabled(action.id, state))
            visible.append(action);
    }
    return visible;
}

QList<ActionBinding> visibleBindings(const QList<ActionBinding>& bindings, const FeatureModuleState& state)
{
    QList<ActionBinding> visible;
    visible.reserve(bindings.size());
    for (const ActionBinding& binding : bindings) {
        // Only the presence of a message matters here, not its text. Going through
        // disabledMessage() means a binding is left out of this list exactly when it would carry
        // the marker.
        if (!disabledMessage(binding, state))
            visible.append(binding);
    }
    return visible;
}

std::optional<QString> disabledMessage(const ActionBinding& binding, const FeatureModuleState& state)
{
    // The kind is tested first, so the target is read as an action id only for built-in bindings.
    // A binding of another kind stays even if its target happens to equal the id of a disabled
    // action.
    if (binding.kind != ActionBindingKind::builtInAction || isBuiltInActionEnabled(binding.target, state))
        return std::nullopt;
    return moduleDisabledMessage();
}

} // namespace quorvel::FeatureModules
