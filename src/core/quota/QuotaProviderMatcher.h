#pragma once

#include "core/actions/ActionBinding.h"
#include "core/quota/QuotaSignal.h"

#include <optional>

namespace quorvel::QuotaProviderMatcher {

// The tool an application target opens. On Linux a target is a .desktop file (or an
// executable): its name without ".desktop" is "codex" or "claude", or a reverse-domain desktop
// id ending in ".codex" or ".claude". A "codex.app" or "claude.app" bundle in the path, as in
// bindings made on a Mac, matches too. Letter case is ignored.
std::optional<QuotaProvider> provider(const QString& appPath);
// An application binding by its target; a group by its first member that matches.
std::optional<QuotaProvider> provider(const ActionBinding& binding);

} // namespace quorvel::QuotaProviderMatcher
