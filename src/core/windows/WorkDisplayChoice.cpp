/*
 * Tries the focused window, the pointer and the primary display in turn, moving on whenever one
 * yields no display.
 */
#include "core/windows/WorkDisplayChoice.h"

#include "core/windows/OverlapArea.h"

namespace quorvel {

qsizetype WorkDisplayChoice::chosen() const
{
    if (displays.isEmpty())
        return -1;
    if (focusedWindow) {
        qsizetype best = -1;
        qint64 bestArea = 0;
        for (qsizetype index = 0; index < displays.size(); ++index) {
            // Equal shares keep the earlier display; a window off every display leaves best at -1,
            // and the pointer decides.
            if (const qint64 area = overlapArea(displays[index], *focusedWindow); area > bestArea) {
                best = index;
                bestArea = area;
            }
        }
        if (best >= 0)
            return best;
    }
    if (pointer) {
        for (qsizetype index = 0; index < displays.size(); ++index) {
            if (displays[index].contains(*pointer))
                return index;
        }
    }
    // An out-of-range primary, such as the default -1, gives the first display.
    return primary >= 0 && primary < displays.size() ? primary : 0;
}

} // namespace quorvel
