/*
 * Sorts X11 windows into stacking bands and searches a front-to-back window list for open menus.
 * layer() turns the type names and the override-redirect flag into a band number; the two list
 * searches then read the band stored in each descriptor and share the same band and visibility
 * tests. One search collects the menus of a single owner, the other only asks whether a process
 * other than our own shows one.
 */
#include "core/capture/CaptureTransientWindowDetector.h"

#include <algorithm>

namespace quorvel::CaptureTransientWindowDetector {
namespace {

constexpr double minimumAlpha = 0.01;
constexpr int minimumSide = 8;

bool isVisible(const CaptureWindowDescriptor& window)
{
    // Alpha must exceed its limit, while a side of exactly 8 still passes.
    return window.alpha > minimumAlpha && window.bounds.width() >= minimumSide
        && window.bounds.height() >= minimumSide;
}

bool isTransient(int layer)
{
    return layer >= 100 && layer <= 199;
}

} // namespace

std::optional<int> layer(bool overrideRedirect, const QStringList& windowTypes)
{
    static const QStringList transientTypes { QStringLiteral("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"),
        QStringLiteral("_NET_WM_WINDOW_TYPE_POPUP_MENU"), QStringLiteral("_NET_WM_WINDOW_TYPE_COMBO") };
    static const QStringList desktopTypes { QStringLiteral("_NET_WM_WINDOW_TYPE_DESKTOP"),
        QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK"), QStringLiteral("_NET_WM_WINDOW_TYPE_NOTIFICATION") };
    // The first type the window knows decides; later ones are fallbacks for older managers.
    for (const QString& type : windowTypes) {
        if (transientTypes.contains(type))
            return transientLayer;
        if (desktopTypes.contains(type))
            return std::nullopt;
        // Any other standard type ends the search, so a normal type listed before a popup-menu
        // type gives 0 unless the window is override-redirect. Names without this prefix are
        // passed over.
        if (type.startsWith(QLatin1StringView("_NET_WM_WINDOW_TYPE_")))
            break;
    }
    if (overrideRedirect)
        return transientLayer;
    return 0;
}

QSet<quint32> transientWindowIDs(
    const QList<CaptureWindowDescriptor>& windows, std::optional<qint64> frontmostOwnerPID, qint64 ownPID)
{
    std::optional<qint64> owner = frontmostOwnerPID;
    if (!owner) {
        for (const CaptureWindowDescriptor& window : windows) {
            if (window.ownerPID && *window.ownerPID != ownPID && window.layer == 0 && isVisible(window)) {
                owner = window.ownerPID;
                break;
            }
        }
    }
    // A frontmost owner that is our own process ends here; the search above runs only when no
    // owner was given.
    if (!owner || *owner == ownPID)
        return {};
    QSet<quint32> ids;
    for (const CaptureWindowDescriptor& window : windows) {
        // The owner is known by now, so a window without an owner cannot match.
        if (window.ownerPID == owner && isTransient(window.layer) && isVisible(window))
            ids.insert(window.windowID);
    }
    return ids;
}

bool otherTransientWindowShown(const QList<CaptureWindowDescriptor>& windows, qint64 ownPID)
{
    return std::any_of(windows.cbegin(), windows.cend(), [ownPID](const CaptureWindowDescriptor& window) {
        // An absent owner compares unequal to ownPID, which is how windows of unknown owner count
        // as foreign.
        return window.ownerPID != ownPID && isTransient(window.layer) && isVisible(window);
    });
}

} // namespace quorvel::CaptureTransientWindowDetector
