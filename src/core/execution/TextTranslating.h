#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// On-device translation. `translate` blocks until the translation is finished, so it is never
// called on the main thread.
class TextTranslating {
public:
    virtual ~TextTranslating() = default;

    // An absent source lets the engine detect the language. Throws ActionRegistryError:
    // textTranslationUnavailable when no engine can exist here, textTranslationFailed otherwise.
    virtual QString translate(const QString& text, const std::optional<QString>& sourceLanguageIdentifier,
        const QString& targetLanguageIdentifier)
        = 0;
    // Whether translation can work at all; read before doing expensive work.
    virtual bool isAvailable() const { return true; }

protected:
    TextTranslating() = default;
    TextTranslating(const TextTranslating&) = default;
    TextTranslating& operator=(const TextTranslating&) = default;
};

} // namespace quorvel
