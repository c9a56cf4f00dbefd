#pragma once

#include "core/l10n/ResolvedAppLanguage.h"

#include <QTranslator>

namespace quorvel {

// Qt's own texts (file dialogs, standard buttons, the context menus of text fields) in the app's
// language: Qt's catalogue for it is installed on the application, the one before removed.
class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // False when the language's catalogue is missing; Qt's texts then stay in English.
    bool apply(ResolvedAppLanguage language);

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace quorvel
