// Settings reactions of the delegate itself: the language and the one dark appearance. The
// subsystems, the tray and the triggers follow their own settings.
#include "shell/AppDelegate.h"

#include "environment/AppEnvironment.h"
#include "environment/AppServices.h"
#include "l10n/AppLanguage.h"
#include "l10n/L10n.h"
#include "settings/SettingsModel.h"
#include "shell/TrayController.h"
#include "views/ProductAppearance.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

namespace quorvel {

void AppDelegate::applyAppLanguage()
{
    L10n::setCurrent(AppLanguages::resolved(m_settings->appLanguage(), QLocale::system().uiLanguages()));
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
