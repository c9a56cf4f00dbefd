#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel {

class PreferenceStore;

// The Markdown editor's recently used files: standardized absolute paths under the preference
// "markdown.recentFiles", newest first, at most eight. A stored value of another kind counts as
// an empty list.
class MarkdownRecents {
public:
    MarkdownRecents() = delete;

    static constexpr qsizetype capacity = 8;
    static const QString& defaultsKey();

    using FileExists = std::function<bool(const QString& path)>;

    // Every stored path, newest first.
    static QStringList stored(const PreferenceStore& defaults);
    // The stored paths whose file exists, in stored order; the stored list is left as it is.
    static QStringList existing(const PreferenceStore& defaults, const FileExists& fileExists = isFile);
    // Puts the path first, once, and keeps the newest eight.
    static void note(const QString& path, PreferenceStore& defaults);
    static void remove(const QString& path, PreferenceStore& defaults);
    static void clear(PreferenceStore& defaults);

    // The list `current` with the change an editor made from `before` to `after` (files put
    // first, files removed, the list cleared), so that a change made meanwhile by another editor
    // on `current` stays. `current` == `before` gives `after`.
    static QStringList merged(
        const QStringList& before, const QStringList& after, const QStringList& current);

    // Absolute, without "." and ".." parts; symbolic links are kept as they are.
    static QString standardized(const QString& path);
    // A file's menu title: its name, followed by " — " and its folder's name when another listed
    // file has the same name.
    static QString menuTitle(const QString& path, const QStringList& listed);

private:
    static bool isFile(const QString& path);
};

} // namespace quorvel
