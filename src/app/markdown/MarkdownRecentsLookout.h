#pragma once

#include "core/foundation/WorkQueue.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace quorvel {

// Whether each of the editor's recent files is still there, asked off the window's thread: a file
// on a mount that stopped answering holds a thread of its own, never the window nor the answers
// about the other files. Until its first answer a file counts as not there, so that the menu
// lists only files known to exist. Main thread.
class MarkdownRecentsLookout : public QObject {
    Q_OBJECT

public:
    explicit MarkdownRecentsLookout(QObject* parent = nullptr);

    // Asks again about each path, but one whose last question is still unanswered: a file that
    // does not answer holds one thread, however often the menu is rebuilt.
    void lookFor(const QStringList& paths);
    bool isKnownToExist(const QString& path) const { return m_exists.value(path, false); }
    // The file was just read or written: it is there.
    void noteExists(const QString& path) { m_exists.insert(path, true); }

signals:
    // An answer changed what is known.
    void changed();

private:
    void answered(const QString& path, bool exists);

    QHash<QString, bool> m_exists;
    QSet<QString> m_asking;
    WorkQueue m_queue;
};

} // namespace quorvel
