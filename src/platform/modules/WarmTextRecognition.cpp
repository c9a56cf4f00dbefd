#include "platform/modules/WarmTextRecognition.h"

#include "platform/modules/TextRecognitionEngine.h"

#include <QCoreApplication>
#include <QPointer>

namespace quorvel {

WarmTextRecognition::WarmTextRecognition(
    std::shared_ptr<TextRecognitionEngine> recognizer, std::chrono::milliseconds idle)
    : m_recognizer(std::move(recognizer))
{
    m_warmUps.setMaxThreadCount(1);
    m_idle.setSingleShot(true);
    m_idle.setInterval(idle);
    connect(&m_idle, &QTimer::timeout, this, &WarmTextRecognition::releaseIfIdle);
    // Uses end on worker threads; the idle period restarts on this one.
    m_recognizer->setOnUse([self = QPointer(this)] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->m_idle.start();
            },
            Qt::QueuedConnection);
    });
}

WarmTextRecognition::~WarmTextRecognition()
{
    m_warmUps.clear();
    m_warmUps.waitForDone();
    m_recognizer->setOnUse({});
}

void WarmTextRecognition::warmUp()
{
    m_warmUps.start([recognizer = m_recognizer] { recognizer->warmUp(); });
}

void WarmTextRecognition::releaseIfIdle()
{
    // A use in progress restarts the period when it ends.
    if (m_recognizer->release())
        emit released();
}

} // namespace quorvel
