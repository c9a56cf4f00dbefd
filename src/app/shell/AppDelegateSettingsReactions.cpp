// Settings reactions of the delegate itself: the language (ours and Qt's own texts) and the one
// dark appearance. The subsystems, the tray and the triggers follow their own settings.
#include "app/shell/AppDelegate.h"

#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/shell/QtTranslations.h"
#include "app/shell/TrayController.h"
#include "app/views/ProductAppearance.h"
#include "core/l10n/AppLanguage.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

namespace quorvel {

void AppDelegate::applyAppLanguage()
{
    const ResolvedAppLanguage language
        = AppLanguages::resolved(m_settings->appLanguage(), QLocale::system().uiLanguages());
    L10n::setCurrent(language);
    if (!m_qtTranslations)
        m_qtTranslations = std::make_unique<QtTranslations>();
    m_qtTranslations->apply(language);
    if (m_tray)
        m_tray->rebuildMenu();
    if (m_environment)
        m_environment->services().announceLanguageChange();
}

void AppDelegate::applyAppearance()
{
    // The one appearance is dark, whatever the desktop's theme.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(ProductAppearance::darkPalette());
}

void AppDelegate::handleSettingsChanged(const QString& changedKey)
{
    const std::optional<SettingsDefaultsKey> key = SettingsModel::defaultsKey(changedKey);
    if (key == SettingsDefaultsKey::appearance)
        applyAppearance();
    else if (key == SettingsDefaultsKey::appLanguage)
        applyAppLanguage();
}

} // namespace quorvel
