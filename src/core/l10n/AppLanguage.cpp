/*
 * Maps the stored setting to a language choice, then settles that choice to one of the two
 * languages by way of the user's preferred list.
 */
#include "core/l10n/AppLanguage.h"

namespace quorvel::AppLanguages {

AppLanguage fromStored(const std::optional<QString>& stored)
{
    if (!stored)
        return AppLanguage::system;
    return fromStoredName<AppLanguage>(*stored).value_or(AppLanguage::system);
}

ResolvedAppLanguage resolved(AppLanguage language, const QStringList& preferredLanguages)
{
    switch (language) {
    case AppLanguage::english:
        return ResolvedAppLanguage::english;
    case AppLanguage::simplifiedChinese:
        return ResolvedAppLanguage::simplifiedChinese;
    case AppLanguage::system:
        break;
    }
    // Tags are tried in order and others are passed over: "fr-FR", "en-GB", "zh-CN" gives English,
    // because "en-GB" comes before "zh-CN".
    for (const QString& identifier : preferredLanguages) {
        const QString lowered = identifier.toLower();
        if (lowered.startsWith(QLatin1String("zh")))
            return ResolvedAppLanguage::simplifiedChinese;
        if (lowered.startsWith(QLatin1String("en")))
            return ResolvedAppLanguage::english;
    }
    return ResolvedAppLanguage::english;
}

} // namespace quorvel::AppLanguages
