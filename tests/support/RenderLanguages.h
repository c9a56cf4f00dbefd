#pragma once

#include "core/l10n/L10n.h"
#include "support/ScreenshotPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <utility>

// For tests that render a window in both languages for a person to look at.
namespace rendertest {

// The language in effect while it lives; English again after.
struct LanguageScope {
    explicit LanguageScope(quorvel::ResolvedAppLanguage language) { quorvel::L10n::setCurrent(language); }
    ~LanguageScope() { quorvel::L10n::setCurrent(quorvel::ResolvedAppLanguage::english); }
};

inline constexpr std::pair<quorvel::ResolvedAppLanguage, const char*> languages[] = {
    { quorvel::ResolvedAppLanguage::english, "en" },
    { quorvel::ResolvedAppLanguage::simplifiedChinese, "zh" },
};

} // namespace rendertest
