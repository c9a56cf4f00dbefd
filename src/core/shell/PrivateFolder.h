#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace quorvel {

// A folder for the instance socket and lock when the session offers no private runtime folder.
// In a shared temporary folder a predictable name could be taken first by another local user,
// to keep Ombril from starting or to listen in its place: the folder is used only when it is a
// real folder (no symbolic link), owned by this user and closed to everyone else.
namespace PrivateFolder {

enum class State { ours, notAFolder, ownedByAnother, openToOthers, cannotCreate };

// Creates the folder (owner only) when it is missing, then checks it.
State ensure(const QString& path);
// Checks a folder that is there already (the session's runtime folder), making nothing.
State check(const QString& path);

// The user's own stand-in for the shared temporary folder, the same at every start:
// "$XDG_RUNTIME_DIR/ombril-temporary", else the same name in the user's cache folder, the first
// that ensure() finds ours. Nothing when neither is: what would go there stays in memory.
std::optional<QString> temporaryFolder(const QProcessEnvironment& environment);

} // namespace PrivateFolder

} // namespace quorvel
