#pragma once

#include <QString>
#include <QUrl>

namespace quorvel {

// How a target text becomes a path or a URL. On Linux an application target is the path of its
// .desktop file, so it follows the path rules.
namespace LauncherPath {

// "~" and "~/..." against the user's home folder; every other text comes back unchanged,
// untrimmed ("~user/x", relative paths and URLs alike).
QString expand(const QString& text);

// A text that parses strictly as a URL with a scheme other than "file" (any letter case) and
// does not begin with "/" or "~".
bool isURLTarget(const QString& text);

QUrl fileURL(const QString& text);

// The URL itself for a URL target, otherwise the file URL of the expanded path.
QUrl openTarget(const QString& text);

} // namespace LauncherPath
} // namespace quorvel
