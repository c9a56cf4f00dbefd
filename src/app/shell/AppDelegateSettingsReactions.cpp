// Settings reactions: every changed preference re-applies only what it affects; the language
// and the one dark appearance.
#include "shell/AppDelegate.h"

#include "actions/FeatureModuleID.h"
#include "l10n/AppLanguage.h"
#include "l10n/L10n.h"
#include "settings/SettingsModel.h"
#include "views/ProductAppearance.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

namespace quorvel {

void AppDelegate::applyAppLanguage()
{
    L10n::setCurrent(AppLanguages::resolved(m_settings->appLanguage(), QLocale::system().uiLanguages()));
    rebuildStatusItemMenu();
    if (m_environment)
        m_environment->reloadForLanguageChange();
}

void AppDelegate::applyAppearance()
{
    // The one appearance is dark, whatever the desktop's theme.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(ProductAppearance::darkPalette());
}

void AppDelegate::observeSettings()
{
    connect(m_settings.get(), &SettingsModel::didChange, this, &AppDelegate::handleSettingsChanged);
}

void AppDelegate::handleSettingsChanged(const QString& changedKey)
{
    const std::optional<SettingsDefaultsKey> key = SettingsModel::defaultsKey(changedKey);
    if (!key)
        return;
    if (m_environment)
        m_environment->syncTransientCaptureMonitor();
    switch (*key) {
    case SettingsDefaultsKey::appearance:
        applyAppearance();
        break;
    case SettingsDefaultsKey::globalTriggerModifier:
        if (m_environment)
            m_environment->installTriggerResolver(m_environment->bindingTriggerResolver());
        configureModifierTapMonitor();
        break;
    case SettingsDefaultsKey::modifierTapOpensPanel:
        configureModifierTapMonitor();
        break;
    case SettingsDefaultsKey::showMenuBarDate:
        applyMenuBarDateVisibility();
        break;
    case SettingsDefaultsKey::menuBarFavoriteActionIDs:
        rebuildStatusItemMenu();
        break;
    case SettingsDefaultsKey::disabledFeatureModules:
        if (m_environment) {
            m_environment->updateFeatureModuleState();
            m_environment->applySystemStatsSettings();
        }
        (void)syncCaptureModeHotkeyForFeatureModules();
        rebuildStatusItemMenu();
        break;
    case SettingsDefaultsKey::appLanguage:
        applyAppLanguage();
        break;
    case SettingsDefaultsKey::spotlightStylePanelHotkey:
        (void)applySearchHotkeySettings(true);
        break;
    case SettingsDefaultsKey::statsMenuBarTile:
    case SettingsDefaultsKey::statsMenuBarMetrics:
    case SettingsDefaultsKey::statsTileDensity:
        if (m_environment)
            m_environment->applySystemStatsSettings();
        break;
    default:
        break;
    }
}

} // namespace quorvel
