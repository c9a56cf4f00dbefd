#pragma once

#include <QLatin1StringView>

namespace quorvel {

class DesktopPlatform;

// Ombril's own pages on the web, opened in the default browser from the tray menu and Settings.
namespace ProductWebPages {

inline constexpr QLatin1StringView changelog { "https://ombril.app/changelog" };
inline constexpr QLatin1StringView support { "https://ombril.app/support" };

// Opens the page; a browser that cannot be started is reported in a receipt.
void open(DesktopPlatform& desktop, QLatin1StringView address);

} // namespace ProductWebPages
} // namespace quorvel
