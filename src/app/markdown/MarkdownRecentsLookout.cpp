#include "app/markdown/MarkdownRecentsLookout.h"

#include <QFileInfo>

#include <limits>

namespace quorvel {

MarkdownRecentsLookout::MarkdownRecentsLookout(QObject* parent)
    : QObject(parent)
    // A look that never returns keeps its thread; the next one takes another. The end of the
    // window, and of the process, does not wait for it.
    , m_queue(QStringLiteral("markdown-recents"), std::numeric_limits<int>::max(), WorkQueue::defaultLinger,
          WorkQueue::AtEnd::abandon)
{
}

void MarkdownRecentsLookout::lookFor(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (m_asking.contains(path))
            continue;
        m_asking.insert(path);
        m_queue.post<bool>([path] { return QFileInfo::exists(path); }, this,
            [this, path](bool exists) { answered(path, exists); });
    }
}

void MarkdownRecentsLookout::answered(const QString& path, bool exists)
{
    m_asking.remove(path);
    const auto known = m_exists.constFind(path);
    if (known != m_exists.cend() && *known == exists)
        return;
    m_exists.insert(path, exists);
    emit changed();
}

} // namespace quorvel
