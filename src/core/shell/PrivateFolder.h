#pragma once

#include <QString>

namespace quorvel {

// A folder for the instance socket and lock when the session offers no private runtime folder.
// In a shared temporary folder a predictable name could be taken first by another local user,
// to keep Ombril from starting or to listen in its place: the folder is used only when it is a
// real folder (no symbolic link), owned by this user and closed to everyone else.
namespace PrivateFolder {

enum class State { ours, notAFolder, ownedByAnother, openToOthers, cannotCreate };

// Creates the folder (owner only) when it is missing, then checks it.
State ensure(const QString& path);

} // namespace PrivateFolder

} // namespace quorvel
