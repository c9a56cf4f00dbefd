/*
 * Maps settings pages to their titles and icons, and picks a page from a digit or from saved
 * preferences. Digits follow the current order of the enumeration, while old saved indexes follow
 * a separate fixed list, so reordering the pages changes the shortcuts but not the meaning of an
 * old index.
 */
#include "core/settings/SettingsPage.h"

namespace quorvel::SettingsPages {

L10nKey titleKey(SettingsPage page)
{
    switch (page) {
    case SettingsPage::general:
        return L10nKey::settingsPageGeneral;
    case SettingsPage::invocation:
        return L10nKey::settingsPageInvocation;
    case SettingsPage::panel:
        return L10nKey::settingsPagePanel;
    case SettingsPage::capture:
        return L10nKey::settingsPageCapture;
    case SettingsPage::keys:
        return L10nKey::settingsPageKeys;
    case SettingsPage::modules:
        return L10nKey::settingsPageModules;
    case SettingsPage::permissions:
        return L10nKey::settingsPagePermissions;
    }
    // Reached only by a value outside the enumeration; with no default label, compilers can warn
    // when a new page lacks a case.
    return L10nKey::settingsPageGeneral;
}

QString symbolName(SettingsPage page)
{
    switch (page) {
    case SettingsPage::general:
        return QStringLiteral("gearshape");
    case SettingsPage::invocation:
        return QStringLiteral("keyboard");
    case SettingsPage::panel:
        return QStringLiteral("rectangle.grid.2x2");
    case SettingsPage::capture:
        return QStringLiteral("camera.on.rectangle");
    case SettingsPage::keys:
        return QStringLiteral("square.grid.3x3");
    case SettingsPage::modules:
        return QStringLiteral("puzzlepiece.extension");
    case SettingsPage::permissions:
        return QStringLiteral("lock.shield");
    }
    return {};
}

std::optional<SettingsPage> pageForDigit(int digit)
{
    constexpr auto pages = allCases<SettingsPage>();
    // The range test precedes the subtraction, so 0 cannot wrap to a huge index; digit 4 gives
    // pages[3], capture.
    if (digit < 1 || digit > static_cast<int>(pages.size()))
        return std::nullopt;
    return pages[static_cast<std::size_t>(digit - 1)];
}

SettingsPage restoredPage(const std::optional<QString>& stableID, const std::optional<qint64>& legacyIndex)
{
    if (stableID) {
        // An unknown id falls through to the legacy index instead of ending the search.
        if (const std::optional<SettingsPage> page = fromStoredName<SettingsPage>(*stableID))
            return *page;
    }
    // Panel and capture are absent, so index 2 means keys here although panel is third in the
    // enumeration.
    constexpr std::array<SettingsPage, 5> legacyPages { SettingsPage::general, SettingsPage::invocation,
        SettingsPage::keys, SettingsPage::modules, SettingsPage::permissions };
    if (!legacyIndex || *legacyIndex < 0 || *legacyIndex >= static_cast<qint64>(legacyPages.size()))
        return SettingsPage::general;
    return legacyPages[static_cast<std::size_t>(*legacyIndex)];
}

} // namespace quorvel::SettingsPages
