#pragma once

#include <QtGlobal>

namespace quorvel {

// The window a pick is pasted into, and its process: the window that was active when the
// history opened. The window id decides; the process id (which a client sets itself) only
// tells that it is not this process.
struct AutoPasteTarget {
    qint64 processId = 0;
    quint32 window = 0;

    friend bool operator==(const AutoPasteTarget&, const AutoPasteTarget&) = default;
};

} // namespace quorvel
