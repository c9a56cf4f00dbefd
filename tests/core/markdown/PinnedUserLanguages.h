#pragma once

#include "core/l10n/L10n.h"

#include <QLocale>

namespace quorvel::test {

// The interface language and the locale a file is read for, while it lives: the reader prefers
// their encodings for short texts, so a test reading one pins both, whatever the machine's are.
class PinnedUserLanguages {
public:
    explicit PinnedUserLanguages(ResolvedAppLanguage language = ResolvedAppLanguage::english,
        const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates))
        : m_language(L10n::current())
    {
        L10n::setCurrent(language);
        QLocale::setDefault(locale);
    }
    ~PinnedUserLanguages()
    {
        L10n::setCurrent(m_language);
        QLocale::setDefault(m_locale);
    }
    PinnedUserLanguages(const PinnedUserLanguages&) = delete;
    PinnedUserLanguages& operator=(const PinnedUserLanguages&) = delete;

private:
    ResolvedAppLanguage m_language;
    QLocale m_locale;
};

} // namespace quorvel::test
