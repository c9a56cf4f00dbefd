#pragma once

#include <QString>

namespace quorvel {

// The plain failure alert of the capture and annotation windows: modal, a warning, one OK button,
// the message as its title and text with the detail under it. Main thread.
class WarningAlert {
public:
    static void show(const QString& message, const QString& informative);
};

} // namespace quorvel
