#pragma once

#include "core/actions/EnumCases.h"
#include "core/l10n/ResolvedAppLanguage.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The language setting, stored by case name; fromStoredName<AppLanguage> takes only the exact
// stored strings.
enum class AppLanguage { system, english, simplifiedChinese };

template <> struct EnumCases<AppLanguage> {
    static constexpr std::array<EnumCase<AppLanguage>, 3> cases { {
        { AppLanguage::system, "system" },
        { AppLanguage::english, "english" },
        { AppLanguage::simplifiedChinese, "simplifiedChinese" },
    } };
};

namespace AppLanguages {
// Reading a preference: anything unrecognised, absent or capitalised differently is `system`.
AppLanguage fromStored(const std::optional<QString>& stored);
// `preferredLanguages` are language tags, most preferred first (e.g. QLocale::uiLanguages()).
// For `system` the first Chinese or English tag decides; every Chinese variant counts as
// Simplified Chinese and a list without either language gives English.
ResolvedAppLanguage resolved(AppLanguage language, const QStringList& preferredLanguages);
} // namespace AppLanguages

} // namespace quorvel
