#pragma once

#include <QObject>
#include <QThreadPool>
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
    void releaseIfIdle();

    std::shared_ptr<TextRecognitionEngine> m_recognizer;
    QTimer m_idle;
    // One warm-up at a time; a quit waits for the one that runs, as the engine cannot be
    // unloaded halfway.
    QThreadPool m_warmUps;
};

} // namespace quorvel
