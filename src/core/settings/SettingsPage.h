#pragma once

#include "core/actions/EnumCases.h"
#include "core/l10n/L10nKey.h"

#include <QString>

#include <array>
#include <optional>

namespace quorvel {

// The pages of the settings window, in sidebar order, which is also the order of Ctrl+1 to
// Ctrl+7. The stored name of a page is its stable id.
enum class SettingsPage { general, invocation, panel, capture, keys, modules, permissions };

template <> struct EnumCases<SettingsPage> {
    static constexpr std::array<EnumCase<SettingsPage>, 7> cases { {
        { SettingsPage::general, "general" },
        { SettingsPage::invocation, "invocation" },
        { SettingsPage::panel, "panel" },
        { SettingsPage::capture, "capture" },
        { SettingsPage::keys, "keys" },
        { SettingsPage::modules, "modules" },
        { SettingsPage::permissions, "permissions" },
    } };
};

namespace SettingsPages {

// The preference holding the stable id of the last page shown, written on every switch, and the
// older integer preference, only ever read.
inline constexpr const char* lastPageIDDefaultsKey = "QuorvelSettingsLastPageID";
inline constexpr const char* legacyLastPageDefaultsKey = "QuorvelSettingsLastPage";

L10nKey titleKey(SettingsPage page);
// The icon name of the page's sidebar row.
QString symbolName(SettingsPage page);
// The page of Ctrl+<digit>: 1 to 7, nothing for any other digit.
std::optional<SettingsPage> pageForDigit(int digit);

// A known stable id wins; otherwise the legacy index 0 to 4 maps to general, invocation, keys,
// modules and permissions; anything else is general.
SettingsPage restoredPage(const std::optional<QString>& stableID, const std::optional<qint64>& legacyIndex);

} // namespace SettingsPages
} // namespace quorvel
