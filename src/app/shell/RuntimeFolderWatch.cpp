#include "app/shell/RuntimeFolderWatch.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

namespace quorvel {
namespace {

// A clean-up empties a folder within moments: files made anew this long after its first removal
// are not in its way.
constexpr int afterChangeMilliseconds = 100;

constexpr quint32 entriesComeAndGo = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr quint32 goesItself = IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

RuntimeFolderWatch::RuntimeFolderWatch(QObject* parent)
    : QObject(parent)
    , m_afterChange(new QTimer(this))
{
    m_afterChange->setSingleShot(true);
    m_afterChange->setInterval(afterChangeMilliseconds);
    connect(m_afterChange, &QTimer::timeout, this, &RuntimeFolderWatch::changed);
}

RuntimeFolderWatch::~RuntimeFolderWatch()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void RuntimeFolderWatch::watch(const QString& folder, const QString& awaited)
{
    if (m_inotify < 0) {
        m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0)
            return;
        m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &RuntimeFolderWatch::readEvents);
    }
    replaceWatch(&m_folderWatch, folder, entriesComeAndGo | goesItself | IN_ONLYDIR);
    const qsizetype slash = awaited.lastIndexOf(QLatin1Char('/'));
    m_awaitedName = awaited.mid(slash + 1);
    // Its mode too: a session folder opened to others is one no launch uses any more.
    replaceWatch(&m_parentWatch, awaited.isEmpty() ? QString() : awaited.left(qMax(slash, 1)),
        entriesComeAndGo | goesItself | IN_ATTRIB | IN_ONLYDIR);
}

void RuntimeFolderWatch::replaceWatch(int* watch, const QString& path, quint32 mask)
{
    // The kernel gives the watch it has when the folder is the one watched already, and a new one
    // for a folder made anew under the path.
    const int added
        = path.isEmpty() ? -1 : ::inotify_add_watch(m_inotify, QFile::encodeName(path).constData(), mask);
    if (*watch >= 0 && *watch != added)
        (void)::inotify_rm_watch(m_inotify, *watch);
    *watch = added;
}

void RuntimeFolderWatch::readEvents()
{
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool relevant = false;
    ssize_t length;
    while ((length = ::read(m_inotify, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* const event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            const bool lost = (event->mask & IN_IGNORED) != 0;
            if (event->wd == m_folderWatch) {
                relevant = true;
                if (lost)
                    m_folderWatch = -1;
            } else if (event->wd == m_parentWatch) {
                // Other entries of the folder it lies in are none of ours.
                relevant = relevant || lost || (event->mask & goesItself) != 0
                    || (event->len > 0 && QFile::decodeName(event->name) == m_awaitedName);
                if (lost)
                    m_parentWatch = -1;
            } else if ((event->mask & IN_Q_OVERFLOW) != 0) {
                relevant = true;
            }
        }
    }
    // Told a moment after the first change, however many follow: files coming and going all the
    // time in the folder never hold the owner off.
    if (relevant && !m_afterChange->isActive())
        m_afterChange->start();
}

} // namespace quorvel
