#pragma once

#include "core/l10n/FormatArgument.h"
#include "core/l10n/L10nKey.h"
#include "core/l10n/L10nTable.h"
#include "core/l10n/PrintfFormatter.h"
#include "core/l10n/ResolvedAppLanguage.h"

#include <QString>

#include <array>

namespace quorvel::L10n {

// The language of every text built from now on. English until the shell applies the setting.
// Any thread may read it; only the main thread writes it (at launch and on a language change),
// so a text built elsewhere during a switch may come in the previous language.
ResolvedAppLanguage current();
void setCurrent(ResolvedAppLanguage language);

// Chinese when asked for and present, else English, else the key's own name. Never fails.
QString string(L10nKey key, ResolvedAppLanguage language);
// The same chain over the given tables. English is never replaced by Chinese.
QString lookup(L10nKey key, ResolvedAppLanguage language, const L10nTable& english, const L10nTable& chinese);

// The text in the current language.
QString tr(L10nKey key);

// The text in the current language, filled printf-style with `arguments` (strings, integers).
template <typename... Arguments> QString tr(L10nKey key, const Arguments&... arguments)
{
    const std::array<FormatArgument, sizeof...(Arguments)> filled { FormatArgument(arguments)... };
    return PrintfFormatter::format(string(key, current()), filled);
}

// The English texts, for callers that recognise a text by comparing it with its English form.
const L10nTable& english();
// The Chinese texts as written, without the English fallback; for completeness checks. Every
// other caller goes through string() or tr().
const L10nTable& simplifiedChinese();

} // namespace quorvel::L10n
