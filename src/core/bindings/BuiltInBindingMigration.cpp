/*
 * Replaces bindings of two retired built-in actions with the clipboard history action. The list is
 * scanned once for an existing binding of that successor, then rebuilt in its original order.
 * Other bindings pass through unchanged, and a retired one is rewritten unless it is an untouched
 * default that the successor makes redundant.
 */
#include "core/bindings/BuiltInBindingMigration.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"

namespace quorvel::BuiltInBindingMigration {
namespace {

const QStringList& retiredTargets()
{
    static const QStringList targets { QStringLiteral("openPastePanel"),
        QStringLiteral("openClipboardHistoryNearPointer") };
    return targets;
}

const QStringList& retiredTitles()
{
    static const QStringList titles { QStringLiteral("Paste Panel"),
        QStringLiteral("Clipboard History Near Pointer") };
    return titles;
}

const QStringList& retiredTriggers()
{
    static const QStringList triggers { QStringLiteral("paste panel clipboard near mouse multi paste"),
        QStringLiteral("clipboard history near mouse quick paste") };
    return triggers;
}

bool isRetired(const ActionBinding& binding)
{
    return binding.kind == ActionBindingKind::builtInAction && retiredTargets().contains(binding.target);
}

// One differing field is enough to count as the user's own and be kept. Title and trigger are
// matched separately, so either old title may go with either old trigger. The key matches as "b"
// or "B", and an absent globalTrigger counts as true.
bool isUntouchedRetiredDefault(const ActionBinding& binding)
{
    return binding.id == QStringLiteral("open-paste-panel")
        && binding.subtitle == QStringLiteral("Local action") && retiredTitles().contains(binding.title)
        && retiredTriggers().contains(binding.trigger) && binding.directKey
        && binding.directKey->toLower() == QStringLiteral("b") && binding.globalTrigger.value_or(true)
        && !binding.doubleTapModifier && !binding.shellMode;
}

ActionBinding rewrittenToClipboardHistory(ActionBinding binding)
{
    const BuiltInActionDescriptor* successor
        = BuiltInActions::descriptor(BuiltInActionID::openClipboardHistory);
    // Id, key and other fields stay as they were; title and trigger change only if they still hold
    // a retired default, so a title the user typed survives.
    binding.target = BuiltInActionID::openClipboardHistory;
    if (retiredTitles().contains(binding.title))
        binding.title = successor->title;
    if (retiredTriggers().contains(binding.trigger))
        binding.trigger = successor->trigger;
    return binding;
}

} // namespace

QList<ActionBinding> canonicalizing(const QList<ActionBinding>& bindings)
{
    // Looked up over the whole input first, so the result does not depend on whether the successor
    // comes before or after the retired binding.
    const bool hasClipboardHistory
        = std::any_of(bindings.begin(), bindings.end(), [](const ActionBinding& b) {
              return b.kind == ActionBindingKind::builtInAction
                  && b.target == BuiltInActionID::openClipboardHistory;
          });
    QList<ActionBinding> migrated;
    migrated.reserve(bindings.size());
    for (const ActionBinding& binding : bindings) {
        if (!isRetired(binding))
            migrated.append(binding);
        else if (!(hasClipboardHistory && isUntouchedRetiredDefault(binding)))
            migrated.append(rewrittenToClipboardHistory(binding));
    }
    return migrated;
}

} // namespace quorvel::BuiltInBindingMigration
