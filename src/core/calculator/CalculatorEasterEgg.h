#pragma once

#include "core/calculator/CalculatorResult.h"

#include <QSet>
#include <QStringList>

namespace quorvel {

// Recognises the playful question "谁最" + a compliment ("who is the most …"), with an optional
// scene, "到底" and a conversational ending, and answers "你" ("you").
class CalculatorEasterEgg {
public:
    static const QStringList scenePrefixes;
    static const QStringList conversationalPrefixes;
    static const QStringList conversationalSuffixes;
    static const QSet<QString> compliments;
    static const QSet<QChar> trailingPunctuation;

    static std::optional<CalculatorResult> parse(const QString& text);
};

} // namespace quorvel
