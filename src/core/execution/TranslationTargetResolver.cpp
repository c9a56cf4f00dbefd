/*
 * Chooses a translation's language pair from the start of the text, so a long text costs no more
 * to identify than its prefix.
 */
#include "core/execution/TranslationTargetResolver.h"

#include "core/execution/DominantLanguage.h"
#include "core/execution/UnicodeText.h"

namespace quorvel::TranslationTargetResolver {

LanguagePair resolve(const QString& text)
{
    const QStringView prefix = QStringView(text).first(UnicodeText::graphemePrefixLength(text, 512));
    const std::optional<QString> language = DominantLanguage::identify(prefix);
    if (!language)
        return { std::nullopt, simplifiedChinese };
    // "zh-Hant" gives "zh-Hant" to "en"; "en" gives "en" to "zh-Hans".
    const bool chinese = *language == QLatin1String("zh-Hans") || *language == QLatin1String("zh-Hant");
    return { language, chinese ? english : simplifiedChinese };
}

QString targetLanguageIdentifier(const QString& text)
{
    return resolve(text).targetIdentifier;
}

} // namespace quorvel::TranslationTargetResolver
