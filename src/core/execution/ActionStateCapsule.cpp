/*
 * Looks up the progress text for a few built-in actions by comparing the binding's target with a
 * small table of ids.
 */
#include "core/execution/ActionStateCapsule.h"

#include "core/actions/BuiltInActionID.h"
#include "core/l10n/L10n.h"

namespace quorvel::ActionStateCapsule {

std::optional<QString> workingMessage(const ActionBinding& binding)
{
    // The kind is checked first because another kind of binding could hold a target equal to one
    // of these ids.
    if (binding.kind != ActionBindingKind::builtInAction)
        return std::nullopt;
    // The static table keeps keys rather than texts, so each call translates afresh.
    static const struct {
        QLatin1StringView id;
        L10nKey key;
    } messages[] = {
        { BuiltInActionID::ocrClipboardImage, L10nKey::panelWorkingRecognizing },
        { BuiltInActionID::translateClipboardText, L10nKey::panelWorkingTranslating },
        { BuiltInActionID::scanQRCodeFromScreenshot, L10nKey::panelWorkingScanningQR },
    };
    for (const auto& message : messages)
        if (binding.target == message.id)
            return L10n::tr(message.key);
    return std::nullopt;
}

} // namespace quorvel::ActionStateCapsule
