/*
 * Picks the text shown for a binding, an action or a module from the given language and the title
 * tables. untitledBuiltIn() is the gate for binding titles: when it returns a descriptor the title
 * may be translated, otherwise the stored one is elided and shown. tileTitle() tries the short
 * tile names first and hands a miss to displayTitle(), which in turn uses builtInActionTitle().
 * Module texts take their English form from the descriptor and share localizedModuleText(). The
 * language is a parameter throughout, so the global setting plays no part.
 */
#include "core/l10n/LocalizedTitles.h"

#include "core/actions/BuiltInActions.h"
#include "core/actions/FeatureModules.h"
#include "core/foundation/ShownText.h"
#include "core/l10n/L10nTitleTables.h"

namespace quorvel::L10n {

namespace {

// The descriptor of a built-in binding whose stored title is still the action's own English
// title; null for every other binding.
const BuiltInActionDescriptor* untitledBuiltIn(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return nullptr;
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(binding.target);
    // The match is whole and case-sensitive: changing a single character makes the title the
    // user's own, and typing the English title back makes it translatable again.
    if (!descriptor || binding.title != descriptor->title)
        return nullptr;
    return descriptor;
}

// The Chinese entry when asked for and present, the English text otherwise.
QString localizedModuleText(const QHash<FeatureModuleID, QString>& chinese, FeatureModuleID id,
    ResolvedAppLanguage language, const QString& english)
{
    if (language == ResolvedAppLanguage::simplifiedChinese)
        return chinese.value(id, english);
    return english;
}

} // namespace

QString displayTitle(const ActionBinding& binding, ResolvedAppLanguage language)
{
    if (!untitledBuiltIn(binding))
        return ShownText::elided(binding.title);
    return builtInActionTitle(binding.target, language).value_or(binding.title);
}

std::optional<QString> builtInActionTitle(const QString& actionID, ResolvedAppLanguage language)
{
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(actionID);
    if (!descriptor)
        return std::nullopt;
    // An id missing from the Chinese table still yields the English title, so an empty result
    // means an unknown id alone.
    if (language == ResolvedAppLanguage::simplifiedChinese)
        return builtInActionTitlesZH().value(actionID, descriptor->title);
    return descriptor->title;
}

QString tileTitle(const ActionBinding& binding, ResolvedAppLanguage language)
{
    if (untitledBuiltIn(binding)) {
        const QHash<QString, QString>& tiles
            = language == ResolvedAppLanguage::simplifiedChinese ? tileTitlesZH() : tileTitlesEN();
        if (const auto tile = tiles.constFind(binding.target); tile != tiles.cend())
            return *tile;
    }
    return displayTitle(binding, language);
}

QString displaySubtitle(const ActionBinding& binding, ResolvedAppLanguage language)
{
    if (language == ResolvedAppLanguage::english)
        return ShownText::elided(binding.subtitle);
    // The stored subtitle is both key and fallback, so wording that is not stock passes through
    // untranslated.
    return ShownText::elided(stockSubtitlesZH().value(binding.subtitle, binding.subtitle));
}

QString moduleTitle(FeatureModuleID id, ResolvedAppLanguage language)
{
    const FeatureModuleDescriptor* descriptor = FeatureModules::descriptor(id);
    // The stored name is only the fallback, so in Chinese a table row still comes before it.
    return localizedModuleText(
        moduleTitlesZH(), id, language, descriptor ? descriptor->title : storedName(id));
}

QString moduleSummary(FeatureModuleID id, ResolvedAppLanguage language)
{
    const FeatureModuleDescriptor* descriptor = FeatureModules::descriptor(id);
    return localizedModuleText(
        moduleSummariesZH(), id, language, descriptor ? descriptor->summary : QString());
}

} // namespace quorvel::L10n
