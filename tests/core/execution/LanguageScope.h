#pragma once

#include "core/l10n/L10n.h"

namespace quorvel::fakes {

// Sets the current language for one test and restores the previous one.
class LanguageScope {
public:
    explicit LanguageScope(ResolvedAppLanguage language = ResolvedAppLanguage::english)
        : m_previous(L10n::current())
    {
        L10n::setCurrent(language);
    }
    ~LanguageScope() { L10n::setCurrent(m_previous); }

private:
    ResolvedAppLanguage m_previous;
};

} // namespace quorvel::fakes
