/*
 * Maps an action id to the handler that should run it and says whether the panel closes. The
 * checks narrow step by step: the id must belong to an application-window built-in, its module
 * must be on, then the arrangements and the two switches are matched, and what remains keeps the
 * default tool window handler. The status text for a disabled module is built separately, from the
 * id and a language.
 */
#include "core/shell/AppWindowActionRoute.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/FeatureModules.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"

#include <array>

namespace quorvel {

std::optional<AppWindowActionRoute> AppWindowActionRoute::forAction(
    const QString& actionID, const FeatureModuleState& state)
{
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(actionID);
    if (!descriptor || descriptor->kind != BuiltInActionKind::appWindow)
        return std::nullopt;
    AppWindowActionRoute route;
    // Tested before any handler is matched, so a disabled action never gets its normal route. The
    // panel stays open in this case.
    if (!FeatureModules::isBuiltInActionEnabled(actionID, state)) {
        route.handler = Handler::moduleDisabled;
        route.dismissesPanel = false;
        return route;
    }
    static const struct {
        QLatin1StringView id;
        WindowArrangement arrangement;
    } arrangements[] = {
        { BuiltInActionID::windowLeftHalf, WindowArrangement::leftHalf },
        { BuiltInActionID::windowRightHalf, WindowArrangement::rightHalf },
        { BuiltInActionID::windowMaximize, WindowArrangement::maximize },
        { BuiltInActionID::windowCenter, WindowArrangement::center },
    };
    for (const auto& entry : arrangements) {
        if (entry.id == actionID) {
            route.handler = Handler::arrangeWindow;
            route.arrangement = entry.arrangement;
            return route;
        }
    }
    if (actionID == BuiltInActionID::toggleKeepAwake)
        route.handler = Handler::keepAwake;
    else if (actionID == BuiltInActionID::toggleDesktopIcons)
        route.handler = Handler::desktopIcons;
    // Reached only by switches and tool windows; arrangements returned earlier with the default of
    // true.
    route.dismissesPanel = actionID != BuiltInActionID::pauseScreenRecording
        && actionID != BuiltInActionID::stopScreenRecording;
    return route;
}

QString AppWindowActionRoute::moduleDisabledStatus(const QString& actionID, ResolvedAppLanguage language)
{
    // The title falls back in order: the localized one, the descriptor's own, then the word
    // "Action", so the format never receives an empty title.
    QString title = L10n::builtInActionTitle(actionID, language).value_or(QString());
    if (title.isEmpty()) {
        const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(actionID);
        title = descriptor && !descriptor->title.isEmpty() ? descriptor->title : QStringLiteral("Action");
    }
    const std::array<FormatArgument, 1> arguments { FormatArgument(title) };
    return PrintfFormatter::format(L10n::string(L10nKey::moduleDisabledStatusFormat, language), arguments);
}

} // namespace quorvel
