#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// On-device text recognition. Blocking; called off the main thread.
class TextRecognizing {
public:
    virtual ~TextRecognizing() = default;
    // The recognized lines joined by newlines, possibly empty; throws when recognition fails.
    virtual QString recognizeText(const QByteArray& imageData) = 0;

protected:
    TextRecognizing() = default;
    TextRecognizing(const TextRecognizing&) = default;
    TextRecognizing& operator=(const TextRecognizing&) = default;
};

} // namespace quorvel
