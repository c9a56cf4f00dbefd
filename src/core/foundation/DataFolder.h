#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace quorvel {

// Where the user's data files live: "$XDG_DATA_HOME/Quorvel", or the folder named by
// QUORVEL_BINDINGS_DIR when that is set and not empty.
class DataFolder {
public:
    static QString path(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // Creates the folder (and its parents) when missing, owner-only. False when it cannot.
    static bool ensureExists(const QString& folder);

    // Mode bits for files that hold what the user copied, captured or tracked.
    static constexpr int privateFilePermissions = 0600;
    static constexpr int folderPermissions = 0700;
};

} // namespace quorvel
