#pragma once

#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The connected screens as the display lookups see them, in the toolkit's screen order: each
// screen's frame in global points (y up) and its stable UUID, absent where it cannot be read.
// `main` is the index of the main screen, absent when there is none. Screens are named by their
// index, so a screen outside the list is any index out of range.
struct CaptureScreenList {
    struct Screen {
        ScreenSelectionRect frame;
        std::optional<QString> displayUUID;
    };
    QList<Screen> screens;
    std::optional<qsizetype> main;

    // 1 for the main screen, then 2, 3, … for the others in list order; 1 for a screen outside
    // the list.
    qint64 displayNumber(qsizetype screen) const;
    std::optional<qsizetype> screenForDisplayNumber(qint64 number) const;
    // Exactly one screen with that UUID, else nothing.
    std::optional<qsizetype> screenForDisplayUUID(const QString& uuid) const;
    // By UUID when the region has one (that answer stands), else by display number, else as
    // global top-left points: the screen it overlaps most, the earlier one on a tie.
    std::optional<qsizetype> screenFor(const ScreenCaptureRegion& region) const;
};

} // namespace quorvel
