/*
 * Dispatches a binding by its kind to the opener, the script runner, the running-app controller or
 * the built-in runner, and turns what they report into a titled result. run() hands back an
 * unstarted job for a long-running built-in; everything else goes through execute(), whose
 * exceptions it converts into a failed outcome. The helpers report failure by throwing, so code
 * that calls execute() directly has to catch. Application groups carry state between triggers:
 * openGroupMembers() marks the session open under the binding's id, and runAppGroup() reads that
 * mark to decide whether the next trigger may close the group.
 */
#include "core/execution/ActionRegistry.h"

#include "core/actions/AppGroupTarget.h"
#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/LauncherPath.h"
#include "core/actions/UnavailableRunningAppController.h"
#include "core/execution/ActionOutcome.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/BuiltInActionJob.h"
#include "core/execution/BuiltInActionRunner.h"
#include "core/execution/ClipboardTextTransforms.h"
#include "core/execution/SensitiveTextRedactor.h"
#include "core/execution/UnavailableBarcodeRecognizer.h"
#include "core/execution/UnavailableScreenCapturePostProcessor.h"
#include "core/execution/UnavailableScreenCapturer.h"
#include "core/execution/UnavailableShellScriptRunner.h"
#include "core/execution/UnavailableTextRecognizer.h"
#include "core/execution/UnavailableTextTranslator.h"
#include "core/foundation/SerialQueue.h"
#include "core/foundation/ShownText.h"
#include "core/l10n/L10n.h"

namespace quorvel {
namespace {

ActionResult titled(L10nKey title, const ActionBinding& binding)
{
    return ActionResult { L10n::tr(title), ShownText::elided(binding.title), std::nullopt };
}

// The open request has already been made when this is called; a refusal becomes an exception
// naming the target, so callers can return the value directly.
ActionResult opened(bool accepted, const ActionBinding& binding)
{
    if (!accepted)
        throw ActionRegistryError::openFailed(binding.target);
    return titled(L10nKey::actionTitleOpened, binding);
}

std::shared_ptr<SerialQueue> makeBackgroundQueue()
{
    return std::make_shared<SerialQueue>(QStringLiteral("com.quorvel.actions"));
}

} // namespace

ActionRegistry::ActionRegistry(
    std::shared_ptr<URLOpening> opener, std::shared_ptr<ClipboardAccessing> clipboard)
    : opener(std::move(opener))
    , clipboard(std::move(clipboard))
    , recognizer(std::make_shared<UnavailableTextRecognizer>())
    , translator(std::make_shared<UnavailableTextTranslator>())
    , barcodeRecognizer(std::make_shared<UnavailableBarcodeRecognizer>())
    , screenCapturer(std::make_shared<UnavailableScreenCapturer>())
    , screenCapturePostProcessor(std::make_shared<UnavailableScreenCapturePostProcessor>())
    , runningApps(std::make_shared<UnavailableRunningAppController>())
    , appGroupSession(std::make_shared<AppGroupSession>())
    , appGroupRetrigger([] { return AppGroupRetriggerBehavior::toggleHide; })
    , appRetriggerHides([] { return true; })
    , shellRunner(std::make_shared<UnavailableShellScriptRunner>())
    , backgroundQueue(makeBackgroundQueue())
{
}

std::variant<ActionOutcome, std::unique_ptr<ActionJob>> ActionRegistry::run(
    const ActionBinding& binding) const
{
    if (isLongRunningBuiltInAction(binding))
        return std::make_unique<BuiltInActionJob>(*this, binding.target);
    try {
        return ActionOutcome(execute(binding));
    } catch (...) {
        return ActionOutcome(ActionFailure::fromCurrentException());
    }
}

ActionResult ActionRegistry::execute(const ActionBinding& binding) const
{
    // Checked before the dispatch so that it covers every kind. Trimming serves the test only: a
    // target of two spaces is refused, while a padded one is passed on with its spaces.
    if (binding.target.trimmed().isEmpty())
        throw ActionRegistryError(ActionRegistryError::Case::missingTarget);
    switch (binding.kind) {
    case ActionBindingKind::app:
        return openApp(binding);
    case ActionBindingKind::folder:
        return openFolder(binding);
    case ActionBindingKind::url:
        return openURL(binding);
    case ActionBindingKind::shellScript:
        return runShellScript(binding);
    case ActionBindingKind::appGroup:
        return runAppGroup(binding);
    case ActionBindingKind::builtInAction:
        return BuiltInActionRunner(*this).run(binding.target);
    }
    // Reached only if kind holds a value outside the cases above, since each of them returns.
    // Leaving out a default label lets the compiler warn when a new kind is not handled.
    throw ActionRegistryError(ActionRegistryError::Case::missingTarget);
}

bool ActionRegistry::isLongRunningBuiltInAction(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return false;
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(binding.target);
    // An id without a descriptor counts as not long-running, so it takes the direct path through
    // execute().
    return descriptor && descriptor->isLongRunning;
}

std::optional<ClipboardTextTransform> ActionRegistry::textTransform(const QString& builtInID)
{
    namespace Transforms = ClipboardTextTransforms;
    // Built on the first call and kept for later ones. Each row pairs an id with its text function
    // and the key of the detail message; a new transform needs a row here to be found.
    static const struct {
        QLatin1StringView id;
        ClipboardTextTransform transform;
    } table[] = {
        { BuiltInActionID::cleanClipboardText,
            { Transforms::cleanText, L10nKey::actionDetailCleanedClipboardText } },
        { BuiltInActionID::redactClipboardText,
            { SensitiveTextRedactor::redact, L10nKey::actionDetailRedactedClipboardText } },
        { BuiltInActionID::uppercaseClipboardText,
            { Transforms::uppercased, L10nKey::actionDetailUppercasedClipboardText } },
        { BuiltInActionID::lowercaseClipboardText,
            { Transforms::lowercased, L10nKey::actionDetailLowercasedClipboardText } },
        { BuiltInActionID::titleCaseClipboardText,
            { Transforms::titleCased, L10nKey::actionDetailTitleCasedClipboardText } },
        { BuiltInActionID::sortClipboardLines,
            { Transforms::sortedLines, L10nKey::actionDetailSortedClipboardLines } },
        { BuiltInActionID::urlEncodeClipboardText,
            { Transforms::urlEncoded, L10nKey::actionDetailURLEncodedClipboardText } },
        { BuiltInActionID::urlDecodeClipboardText,
            { Transforms::urlDecoded, L10nKey::actionDetailURLDecodedClipboardText } },
        { BuiltInActionID::prettyPrintJSONClipboard,
            { Transforms::prettyPrintedJSON, L10nKey::actionDetailFormattedJSON } },
        { BuiltInActionID::minifyJSONClipboard,
            { Transforms::minifiedJSON, L10nKey::actionDetailMinifiedJSON } },
    };
    for (const auto& row : table)
        if (builtInID == row.id)
            return row.transform;
    return std::nullopt;
}

ActionResult ActionRegistry::openApp(const ActionBinding& binding) const
{
    const QUrl url = LauncherPath::fileURL(binding.target);
    const QString path = url.toLocalFile();
    // The order matters: hide() is tried only when the setting allows it and the application is
    // frontmost. If hiding fails, control falls through to opening, so the trigger still has an
    // effect.
    if (appRetriggerHides() && runningApps->isFrontmost(path) && runningApps->hide(path))
        return titled(L10nKey::actionTitleHidden, binding);
    return opened(opener->open(url), binding);
}

ActionResult ActionRegistry::openFolder(const ActionBinding& binding) const
{
    return opened(opener->openAsDocument(LauncherPath::fileURL(binding.target)), binding);
}

ActionResult ActionRegistry::openURL(const ActionBinding& binding) const
{
    const QUrl url(binding.target, QUrl::StrictMode);
    // Strict parsing rejects malformed input instead of repairing it. The scheme needs its own
    // test because a relative reference such as "docs/page" is a valid QUrl, yet has no scheme to
    // open it with.
    if (!url.isValid() || url.scheme().isEmpty())
        throw ActionRegistryError::invalidURL(binding.target);
    return opened(opener->openAsDocument(url), binding);
}

ActionResult ActionRegistry::runShellScript(const ActionBinding& binding) const
{
    // Only the exact stored value opens a terminal; anything else runs in the background.
    const bool inTerminal = binding.shellMode == QLatin1StringView("terminal");
    // No status is taken from the runner, so an exception is the only thing that keeps the started
    // title from being returned.
    shellRunner->run(LauncherPath::fileURL(binding.target), inTerminal);
    return titled(inTerminal ? L10nKey::actionTitleShellTerminal : L10nKey::actionTitleShellStarted, binding);
}

// Ends in one of three ways: hiding the running members, closing them, or opening the whole group.
// Opening is also the fallback when the chosen behavior finds nothing to hide or close.
ActionResult ActionRegistry::runAppGroup(const ActionBinding& binding) const
{
    const QStringList members = AppGroupTarget::decode(binding.target);
    if (members.isEmpty())
        throw ActionRegistryError(ActionRegistryError::Case::missingTarget);
    // Asked for on each trigger, so a changed setting applies to the next one, and held in a local
    // so that both branches below judge the same value.
    const AppGroupRetriggerBehavior behavior = appGroupRetrigger();

    QStringList runningPaths;
    for (const QString& member : members) {
        // A web address is no application, however its last segment reads.
        if (LauncherPath::isURLTarget(member))
            continue;
        const QString path = LauncherPath::fileURL(member).toLocalFile();
        if (runningApps->isRunning(path))
            runningPaths.append(path);
    }

    // One frontmost member is enough to hide every running one. With A and B running, B in front
    // and C not started, both A and B are asked to hide and C stays unopened. If no member is
    // frontmost, or none could be hidden, the group is opened instead.
    if (behavior == AppGroupRetriggerBehavior::toggleHide) {
        const bool anyFrontmost = std::any_of(runningPaths.cbegin(), runningPaths.cend(),
            [&](const QString& path) { return runningApps->isFrontmost(path); });
        if (anyFrontmost) {
            int hidden = 0;
            for (const QString& path : runningPaths)
                hidden += runningApps->hide(path) ? 1 : 0;
            if (hidden > 0)
                return titled(L10nKey::actionTitleHidden, binding);
        }
    } else if (appGroupSession->isOpen(binding.id) && !runningPaths.isEmpty()) {
        // Closing needs both the mark left by an earlier group opening and a member still running.
        // Applications started by hand are therefore not closed by a first trigger, and a group
        // whose applications have all quit since is opened again.
        if (behavior == AppGroupRetriggerBehavior::closeConfirm
            && !runningApps->confirmGroupClose(ShownText::elided(binding.title), int(runningPaths.size())))
            return titled(L10nKey::actionTitleGroupKeptOpen, binding);
        // Counts the quit requests that were accepted, not the running members: with three running
        // and one refusing, the receipt says 2. The session is marked closed whatever the count.
        int asked = 0;
        for (const QString& path : runningPaths)
            asked += runningApps->quit(path) ? 1 : 0;
        appGroupSession->markClosed(binding.id);
        ActionResult result = titled(L10nKey::actionTitleGroupClosed, binding);
        result.receipt = ActionReceipt { L10n::tr(L10nKey::appGroupClosedReceiptFormat, asked) };
        return result;
    }
    return openGroupMembers(binding, members);
}

ActionResult ActionRegistry::openGroupMembers(const ActionBinding& binding, const QStringList& members) const
{
    QStringList failedNames;
    for (const QString& member : members) {
        const QUrl target = LauncherPath::openTarget(member);
        const bool accepted
            = LauncherPath::isURLTarget(member) ? opener->openAsDocument(target) : opener->open(target);
        // Empty segments are skipped, so a trailing slash does not yield a blank name:
        // "/Apps/Editor.app/" gives "Editor.app".
        if (!accepted)
            failedNames.append(member.section(u'/', -1, -1, QString::SectionSkipEmpty));
    }
    // Throws only when every member was refused. If two of three fail, the group still counts as
    // opened and the failed names are not reported. An empty list would throw too, as 0 >= 0,
    // though runAppGroup() rejects that beforehand.
    if (failedNames.size() >= members.size())
        throw ActionRegistryError::openFailed(failedNames.join(QStringLiteral(", ")));
    // Set only after at least one member was accepted; the closing branch of runAppGroup() depends
    // on this mark.
    appGroupSession->markOpened(binding.id);
    return titled(L10nKey::actionTitleOpened, binding);
}

} // namespace quorvel
