/*
 * Turns the built-in action descriptors into bindings, for a new configuration, for a favourite,
 * or to fill gaps in an existing one. All of them go through bindingFor, and the last two then
 * strip the key and global trigger. Merging migrates the list first, then appends the missing
 * backfill actions at its end.
 */
#include "core/bindings/SeedBindings.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"
#include "core/bindings/BuiltInBindingMigration.h"

#include <QSet>

namespace quorvel::SeedBindings {
namespace {

// A chosen subset: a seeded action outside this set is not added to an existing configuration.
const QSet<QString>& existingConfigBackfillActionIDs()
{
    using namespace BuiltInActionID;
    static const QSet<QString> ids = actionIDSet({ openClipboardHistory, captureScreenRegionAndRecognize,
        captureScreenRegion, pinLastScreenshot, annotateLastScreenshot, togglePinnedScreenshots,
        startScreenRecording, startRegionScreenRecording });
    return ids;
}

QList<ActionBinding> existingConfigBackfillBindings()
{
    QList<ActionBinding> bindings;
    // Walks the descriptors rather than the set, because QSet has no stable order and the appended
    // bindings should come out in the same order each time.
    for (const BuiltInActionDescriptor& descriptor : BuiltInActions::all()) {
        if (existingConfigBackfillActionIDs().contains(descriptor.id))
            bindings.append(bindingFor(descriptor));
    }
    return bindings;
}

} // namespace

ActionBinding bindingFor(const BuiltInActionDescriptor& descriptor)
{
    ActionBinding binding;
    binding.id = descriptor.seedID;
    binding.title = descriptor.title;
    binding.subtitle = descriptor.subtitle;
    binding.trigger = descriptor.trigger;
    binding.directKey = descriptor.seedDirectKey;
    // Left unset rather than set to false when the descriptor does not ask for a global trigger.
    if (descriptor.seedGlobalTrigger)
        binding.globalTrigger = true;
    binding.kind = ActionBindingKind::builtInAction;
    binding.target = descriptor.id;
    return binding;
}

// An unknown action id gives nothing. Otherwise the binding keeps its seed id and texts but claims
// no key.
std::optional<ActionBinding> favoriteBinding(const QString& builtInActionID)
{
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(builtInActionID);
    if (!descriptor)
        return std::nullopt;
    ActionBinding binding = bindingFor(*descriptor);
    binding.directKey.reset();
    binding.globalTrigger.reset();
    return binding;
}

QList<ActionBinding> seedBindings()
{
    QList<ActionBinding> bindings;
    for (const BuiltInActionDescriptor& descriptor : BuiltInActions::all()) {
        if (descriptor.isSeeded)
            bindings.append(bindingFor(descriptor));
    }
    return bindings;
}

QList<ActionBinding> mergingMissingSeedBindings(const QList<ActionBinding>& bindings)
{
    // Migrating first makes a retired binding that now targets clipboard history count as present,
    // so that action is not added again.
    QList<ActionBinding> merged = BuiltInBindingMigration::canonicalizing(bindings);
    QSet<QString> ids;
    QSet<QString> builtInTargets;
    for (const ActionBinding& binding : merged) {
        ids.insert(binding.id);
        if (binding.kind == ActionBindingKind::builtInAction)
            builtInTargets.insert(binding.target);
    }
    for (ActionBinding backfill : existingConfigBackfillBindings()) {
        // Either match is enough: a user's binding of the same action under another id blocks the
        // backfill, and so does an unrelated binding that already uses the seed id, which keeps
        // ids from colliding.
        if (ids.contains(backfill.id) || builtInTargets.contains(backfill.target))
            continue;
        // A backfilled action takes no key from the user and registers no hotkey.
        backfill.directKey.reset();
        backfill.globalTrigger.reset();
        merged.append(backfill);
    }
    return merged;
}

} // namespace quorvel::SeedBindings
