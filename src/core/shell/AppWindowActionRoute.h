#pragma once

#include "core/actions/FeatureModuleState.h"
#include "core/l10n/ResolvedAppLanguage.h"

#include <QString>

#include <optional>

namespace quorvel {

// The four placements of the window-arrangement built-ins.
enum class WindowArrangement { leftHalf, rightHalf, maximize, center };

// Where an application-window built-in goes: the shell runs the window arrangement and the two
// switches itself; the tool windows, the capture chooser and recording belong to their windows.
struct AppWindowActionRoute {
    enum class Handler { moduleDisabled, arrangeWindow, keepAwake, desktopIcons, toolWindow };

    Handler handler = Handler::toolWindow;
    std::optional<WindowArrangement> arrangement; // set for arrangeWindow only
    // Pausing and stopping a recording leave an open panel as it is; everything else hides it.
    bool dismissesPanel = true;

    // Nothing for an id that is no application-window built-in (unknown or run by the executor).
    static std::optional<AppWindowActionRoute> forAction(
        const QString& actionID, const FeatureModuleState& state);
    // "<title>: module disabled", titled in `language`.
    static QString moduleDisabledStatus(const QString& actionID, ResolvedAppLanguage language);

    friend bool operator==(const AppWindowActionRoute&, const AppWindowActionRoute&) = default;
};

} // namespace quorvel
