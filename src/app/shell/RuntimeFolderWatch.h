#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace quorvel {

// Tells its owner when entries come and go in a folder, when the folder itself goes or is
// replaced, and when a folder others make (the session's runtime folder) is made, goes or changes
// its mode: that one is watched in the folder it lies in, which stays. One inotify descriptor
// serves it, so nothing polls and nothing wakes while the folders stay as they are. A change is
// told a moment after it, once for all that came meanwhile: what the owner makes anew then is not
// made inside a folder a clean-up (rm -rf) is still emptying, which would keep it from going.
class RuntimeFolderWatch : public QObject {
    Q_OBJECT

public:
    explicit RuntimeFolderWatch(QObject* parent = nullptr);
    ~RuntimeFolderWatch() override;

    // Watches the entries of `folder` and the folder itself, and the folder `awaited` lies in for
    // `awaited` (none when empty). Called again after each change, it watches a folder made anew
    // under either path, the new one being another folder than the one watched before.
    void watch(const QString& folder, const QString& awaited);

signals:
    void changed();

private:
    void readEvents();
    // Watches `path` with `mask` instead of `*watch`; -1 when there is nothing at the path.
    void replaceWatch(int* watch, const QString& path, quint32 mask);

    int m_inotify = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_afterChange = nullptr;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
    QString m_awaitedName;
};

} // namespace quorvel
