#pragma once

#include "core/foundation/SerialQueue.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace quorvel {

class TextRecognitionEngine;

// The recognition engine with its Chinese and English models holds some 70 MB: it is loaded
// when recognition becomes likely (warmUp(), on a background thread) or when one is asked for,
// and unloaded once no warm-up or recognition has used it for the idle period. Main thread.
class WarmTextRecognition : public QObject {
    Q_OBJECT

public:
    WarmTextRecognition(std::shared_ptr<TextRecognitionEngine> recognizer, std::chrono::milliseconds idle);
    ~WarmTextRecognition() override;

    void warmUp();

signals:
    // The engine was unloaded after the idle period.
    void released();

private:
    class UseRelay;

    void releaseIfIdle();

    std::shared_ptr<TextRecognitionEngine> m_recognizer;
    // Reports the engine's uses here for as long as this object lives; shared with the engine.
    std::shared_ptr<UseRelay> m_useRelay;
    QTimer m_idle;
    // One warm-up at a time. Loading holds none of the user's data: the end of the process does
    // not wait for a warm-up that runs, which keeps the engine it loads alive by itself.
    SerialQueue m_warmUps { QStringLiteral("com.quorvel.text-recognition-warm-up"),
        SerialQueue::defaultLinger, SerialQueue::AtEnd::abandon };
};

} // namespace quorvel
