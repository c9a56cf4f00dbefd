#pragma once

#include <QString>

namespace quorvel {

class AppServices;

// Tells the user that something they made or changed was not written to disk: in the panel's
// status line, where it stays until the next status, and as a receipt, which they see at once.
// Main thread.
class SaveFailureNotice {
public:
    static void show(AppServices& services, const QString& text);
};

} // namespace quorvel
