#include "platform/modules/WarmTextRecognition.h"

#include "platform/modules/TextRecognitionEngine.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

namespace quorvel {

// Uses end on worker threads, possibly after the owner is gone: the engine's lock is held
// through a whole warm-up, so the owner cannot take the callback back from the engine without
// waiting for it; it closes this relay instead.
class WarmTextRecognition::UseRelay {
public:
    explicit UseRelay(WarmTextRecognition* owner)
        : m_owner(owner)
    {
    }

    // Any thread: the idle period restarts on the owner's thread.
    void used()
    {
        const QMutexLocker locker(&m_lock);
        if (!m_open)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner = m_owner] {
                if (owner)
                    owner->m_idle.start();
            },
            Qt::QueuedConnection);
    }

    void close()
    {
        const QMutexLocker locker(&m_lock);
        m_open = false;
    }

private:
    QMutex m_lock;
    bool m_open = true;
    QPointer<WarmTextRecognition> m_owner; // read on the owner's thread only
};

WarmTextRecognition::WarmTextRecognition(
    std::shared_ptr<TextRecognitionEngine> recognizer, std::chrono::milliseconds idle)
    : m_recognizer(std::move(recognizer))
    , m_useRelay(std::make_shared<UseRelay>(this))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idle);
    connect(&m_idle, &QTimer::timeout, this, &WarmTextRecognition::releaseIfIdle);
    m_recognizer->setOnUse([relay = m_useRelay] { relay->used(); });
}

WarmTextRecognition::~WarmTextRecognition()
{
    m_useRelay->close();
}

void WarmTextRecognition::warmUp()
{
    m_warmUps.post([recognizer = m_recognizer] { recognizer->warmUp(); });
}

void WarmTextRecognition::releaseIfIdle()
{
    // A use in progress restarts the period when it ends.
    if (m_recognizer->release())
        emit released();
}

} // namespace quorvel
