#pragma once

#include "core/actions/ActionBinding.h"
#include "core/l10n/L10nKey.h"
#include "core/triggers/PanelActionSource.h"

#include <QString>

namespace quorvel {

// What a run of a binding says and where the focus goes after it, shared by runs from the panel
// and runs started outside it.
namespace BindingRunPolicy {

// The built-ins after which the application the user came from gets the focus back. The two
// sources keep their own lists: from the panel the shaped region captures return it too, from
// outside the translations do.
bool returnsFocus(const ActionBinding& binding, PanelActionSource source);

// The status line of a started run, or with `refused` of one refused because another long run
// still goes on: running for ordinary bindings, else scanning, translating, capturing or
// recognizing after the built-in.
L10nKey statusKey(const ActionBinding& binding, bool refused);

// True when a successful run's detail, in any language, says it opened a window of ours (the
// annotation editor, a save choice) that keeps the focus.
bool isNonRestoringDetail(const QString& detail);

} // namespace BindingRunPolicy

} // namespace quorvel
