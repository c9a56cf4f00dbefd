/*
 * Keeps the recent files, newest first, as one string list in the preference store. Each change
 * reads the stored list, alters it and writes it back, so no copy is held between calls. Entries
 * are compared as strings, which is why paths are standardized before they are added or removed.
 */
#include "core/markdown/MarkdownRecents.h"

#include "core/settings/PreferenceStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quorvel {

const QString& MarkdownRecents::defaultsKey()
{
    static const QString key = QStringLiteral("markdown.recentFiles");
    return key;
}

QString MarkdownRecents::standardized(const QString& path)
{
    // "/a/./b/../c.md" becomes "/a/c.md". Symbolic links are not followed, so a link and its
    // target are two entries.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool MarkdownRecents::isFile(const QString& path)
{
    return QFileInfo::exists(path);
}

QStringList MarkdownRecents::stored(const PreferenceStore& defaults)
{
    return defaults.stringListValue(defaultsKey()).value_or(QStringList());
}

QStringList MarkdownRecents::existing(const PreferenceStore& defaults, const FileExists& fileExists)
{
    QStringList paths = stored(defaults);
    // Only the copy is filtered: an entry whose file is away for now shows again once the file is
    // back.
    paths.removeIf([&](const QString& path) { return !fileExists(path); });
    return paths;
}

void MarkdownRecents::note(const QString& path, PreferenceStore& defaults)
{
    const QString entry = standardized(path);
    QStringList paths = stored(defaults);
    // Taken out before it is put in front, so a file noted again moves up instead of being listed
    // twice.
    paths.removeAll(entry);
    paths.prepend(entry);
    if (paths.size() > capacity)
        paths.resize(capacity);
    defaults.setStringList(defaultsKey(), paths);
}

void MarkdownRecents::remove(const QString& path, PreferenceStore& defaults)
{
    QStringList paths = stored(defaults);
    paths.removeAll(standardized(path));
    defaults.setStringList(defaultsKey(), paths);
}

void MarkdownRecents::clear(PreferenceStore& defaults)
{
    defaults.removeValue(defaultsKey());
}

namespace {

// Whether `part` holds entries of `whole`, in the order they have there.
bool isInOrderWithin(
    QStringList::const_iterator begin, QStringList::const_iterator end, const QStringList& whole)
{
    auto next = whole.cbegin();
    for (auto entry = begin; entry != end; ++entry) {
        // The search goes on from the last match, so B, A is not in order within A, B.
        next = std::find(next, whole.cend(), *entry);
        if (next == whole.cend())
            return false;
        ++next;
    }
    return true;
}

} // namespace

QStringList MarkdownRecents::merged(
    const QStringList& before, const QStringList& after, const QStringList& current)
{
    // What was put first leads the list; the rest kept the order it had.
    qsizetype putFirst = 0;
    // Ends at the latest with an empty rest, which is in order within anything. From A, B, C to C,
    // A, B the whole list fails and A, B passes, so only C was put first.
    while (!isInOrderWithin(after.cbegin() + putFirst, after.cend(), before))
        ++putFirst;
    QStringList result = after.first(putFirst);
    // A full list may have pushed its last entries out: the result's own limit does the same.
    QStringList removed;
    // From A, B to A alone, B counts as removed and is kept out even if the current list has it.
    if (after.size() < capacity) {
        for (const QString& path : before) {
            if (!after.contains(path))
                removed.append(path);
        }
    }
    // The rest follows the current list's order, so its own additions survive: with C put first
    // and D, A, B current, the result is C, D, A, B.
    for (const QString& path : current) {
        if (!result.contains(path) && !removed.contains(path))
            result.append(path);
    }
    if (result.size() > capacity)
        result.resize(capacity);
    return result;
}

QString MarkdownRecents::menuTitle(const QString& path, const QStringList& listed)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    const auto sameName = std::count_if(listed.cbegin(), listed.cend(),
        [&](const QString& other) { return QFileInfo(other).fileName() == name; });
    // A listed path counts itself, so two means another file shares its name: "/a/x.md" and
    // "/b/x.md" then show as "x.md — a" and "x.md — b".
    if (sameName < 2)
        return name;
    return name + QStringLiteral(" — ") + QFileInfo(file.path()).fileName();
}

} // namespace quorvel
