/*
 * Turns a text key into the text to show. Four lists, compiled in from .inc files, are checked for
 * duplicate keys at compile time and later copied into two tables, each built when first asked
 * for. tr() reads the shared atomic language once and hands it to string(), which runs lookup()
 * over both tables. setCurrent() changes that language for later texts and also gives the
 * data-file layer its translation functions, so nothing here installs them before its first call.
 */
#include "core/l10n/L10n.h"

#include "core/l10n/DataFileTranslation.h"

#include <atomic>
#include <initializer_list>

namespace quorvel::L10n {

namespace {

constexpr std::initializer_list<L10nEntry> kEnglishSettings = {
#include "core/l10n/EnglishTextsSettings.inc"
};
constexpr std::initializer_list<L10nEntry> kEnglishPanel = {
#include "core/l10n/EnglishTextsPanel.inc"
};
constexpr std::initializer_list<L10nEntry> kChineseSettings = {
#include "core/l10n/ChineseTextsSettings.inc"
};
constexpr std::initializer_list<L10nEntry> kChinesePanel = {
#include "core/l10n/ChineseTextsPanel.inc"
};

// Runs at compile time. A key numbered outside the array would stop the build too, since such an
// access is no constant expression.
constexpr bool eachKeyAtMostOnce(std::initializer_list<std::initializer_list<L10nEntry>> lists)
{
    std::array<bool, kL10nKeyCount> seen {};
    for (const std::initializer_list<L10nEntry>& list : lists) {
        for (const L10nEntry& entry : list) {
            if (seen[std::size_t(entry.key)])
                return false;
            seen[std::size_t(entry.key)] = true;
        }
    }
    return true;
}

// A key absent from a list passes this check; lookup() covers the gap.
static_assert(eachKeyAtMostOnce({ kEnglishSettings, kEnglishPanel }), "a key has two English texts");
static_assert(eachKeyAtMostOnce({ kChineseSettings, kChinesePanel }), "a key has two Chinese texts");

// Relaxed is enough: the value guards no other data, and a reader that sees the previous
// language during a switch builds one text in that language.
std::atomic<ResolvedAppLanguage> g_current { ResolvedAppLanguage::english };

} // namespace

const L10nTable& english()
{
    static const L10nTable table { kEnglishSettings, kEnglishPanel };
    return table;
}

const L10nTable& simplifiedChinese()
{
    static const L10nTable table { kChineseSettings, kChinesePanel };
    return table;
}

ResolvedAppLanguage current()
{
    return g_current.load(std::memory_order_relaxed);
}

void setCurrent(ResolvedAppLanguage language)
{
    g_current.store(language, std::memory_order_relaxed);
    // From now on the data-file layer speaks the tables' language too.
    DataFileText::install(&DataFileTranslation::text, &DataFileTranslation::reason);
}

QString lookup(L10nKey key, ResolvedAppLanguage language, const L10nTable& english, const L10nTable& chinese)
{
    // A Chinese slot holding an empty string counts as present and is returned; only a missing
    // entry falls through to English.
    if (language == ResolvedAppLanguage::simplifiedChinese) {
        if (const std::optional<QString>& text = chinese.text(key))
            return *text;
    }
    if (const std::optional<QString>& text = english.text(key))
        return *text;
    return L10nKeys::name(key);
}

QString string(L10nKey key, ResolvedAppLanguage language)
{
    return lookup(key, language, english(), simplifiedChinese());
}

QString tr(L10nKey key)
{
    return string(key, current());
}

} // namespace quorvel::L10n
