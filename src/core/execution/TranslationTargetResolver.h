#pragma once

#include <QString>

#include <optional>

namespace quorvel::TranslationTargetResolver {

inline const QString english = QStringLiteral("en");
inline const QString simplifiedChinese = QStringLiteral("zh-Hans");

struct LanguagePair {
    std::optional<QString> sourceIdentifier; // the language found, absent when none was
    QString targetIdentifier; // always "en" or "zh-Hans"

    friend bool operator==(const LanguagePair&, const LanguagePair&) = default;
};

// Chinese of either script goes to English, everything else to Simplified Chinese. Only the
// first 512 user-perceived characters are read. Any thread.
LanguagePair resolve(const QString& text);
QString targetLanguageIdentifier(const QString& text);

} // namespace quorvel::TranslationTargetResolver
