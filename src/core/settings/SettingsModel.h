#pragma once

#include "core/actions/AppGroupRetriggerBehavior.h"
#include "core/actions/FeatureModuleState.h"
#include "core/l10n/AppLanguage.h"
#include "core/settings/AppearancePreference.h"
#include "core/settings/MenuBarFavoriteSlots.h"
#include "core/settings/PanelOpenMode.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/RecordingAfterAction.h"
#include "core/settings/RecordingOutputFormat.h"
#include "core/settings/RecordingQualityTier.h"
#include "core/settings/SettingsDefaultsKey.h"
#include "core/settings/StatsTileDensity.h"
#include "core/triggers/GlobalTriggerModifierSet.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel {

// The one typed view of the user's preferences. It keeps no state of its own: every read goes
// to the store and every write goes straight back to it, so two models over one store always
// agree. Reads are safe from any thread; writes belong to the main thread.
//
// Every write stores the value, even an unchanged one. When the value read before the write
// differs from the new one, didChange is emitted, synchronously and after the store holds the
// new value. The appearance never changes and never emits.
class SettingsModel : public QObject {
    Q_OBJECT

public:
    using DefaultsKey = SettingsDefaultsKey;
    using PanelOpenMode = quorvel::PanelOpenMode;
    using RecordingQualityTier = quorvel::RecordingQualityTier;
    using RecordingOutputFormat = quorvel::RecordingOutputFormat;
    using RecordingAfterAction = quorvel::RecordingAfterAction;

    // The change notification's name and the one key of its user info; didChange carries the
    // value of that key, the preference key of the changed setting.
    static constexpr const char* didChangeNotification = "QuorvelSettingsModelDidChange";
    static constexpr const char* changedKeyUserInfoKey = "QuorvelSettingsChangedKey";
    static constexpr const char* recordingCapturesMicrophoneDefaultsKey
        = "QuorvelRecordingCapturesMicrophone";
    // Present, even empty, these replace the stored language and disabled modules.
    static constexpr const char* appLanguageEnvironmentKey = "QUORVEL_APP_LANGUAGE";
    static constexpr const char* disabledFeatureModulesEnvironmentKey = "QUORVEL_DISABLED_FEATURE_MODULES";
    static QStringList defaultStatsMenuBarMetrics();
    static QStringList onboardingStatsMenuBarMetrics();

    // The environment is copied now; later changes to the process environment are not seen.
    SettingsModel(std::shared_ptr<PreferenceStore> defaults, const QProcessEnvironment& environment,
        QObject* parent = nullptr);

    // The preferences behind the settings, for the stores that keep their own keys there.
    PreferenceStore& preferenceStore() const { return *m_defaults; }

    static QString keyText(DefaultsKey key);
    // Exact and case-sensitive; nothing for any text that is not one of the 26 keys.
    static std::optional<DefaultsKey> defaultsKey(const QString& text);

    AppearancePreference appearance() const;
    void setAppearance(AppearancePreference value);
    PanelOpenMode panelOpenMode() const;
    void setPanelOpenMode(PanelOpenMode value);
    bool modifierTapOpensPanel() const;
    void setModifierTapOpensPanel(bool value);
    bool priorityHotkeyResponse() const;
    void setPriorityHotkeyResponse(bool value);
    bool searchAutoSwitchesInputSource() const;
    void setSearchAutoSwitchesInputSource(bool value);
    GlobalTriggerModifierSet globalTriggerModifier() const;
    // An empty set is stored as {control}.
    void setGlobalTriggerModifier(GlobalTriggerModifierSet value);
    bool instantCapture() const;
    void setInstantCapture(bool value);
    bool captureSoundEnabled() const;
    void setCaptureSoundEnabled(bool value);
    bool autoPasteAfterClick() const;
    void setAutoPasteAfterClick(bool value);
    bool showMenuBarDate() const;
    void setShowMenuBarDate(bool value);
    MenuBarFavoriteSlots menuBarFavoriteSlots() const;
    void setMenuBarFavoriteSlots(const MenuBarFavoriteSlots& value);
    FeatureModuleState featureModuleState() const;
    void setFeatureModuleState(const FeatureModuleState& value);
    void setFeatureModule(FeatureModuleID id, bool enabled);
    AppLanguage appLanguage() const;
    void setAppLanguage(AppLanguage value);
    // Nothing means the default folder; the empty text is stored for it.
    std::optional<QString> recordingSaveDirectory() const;
    void setRecordingSaveDirectory(const std::optional<QString>& value);
    RecordingAfterAction recordingAfterAction() const;
    void setRecordingAfterAction(RecordingAfterAction value);
    bool recordingCapturesMicrophone() const;
    void setRecordingCapturesMicrophone(bool value);
    bool spotlightStylePanelHotkey() const;
    void setSpotlightStylePanelHotkey(bool value);
    bool statsMenuBarTile() const;
    void setStatsMenuBarTile(bool value);
    // Ordered StatsMetric names, normalised on every read and write.
    QStringList statsMenuBarMetrics() const;
    void setStatsMenuBarMetrics(const QStringList& value);
    StatsTileDensity statsTileDensity() const;
    void setStatsTileDensity(StatsTileDensity value);
    AppGroupRetriggerBehavior appGroupRetrigger() const;
    void setAppGroupRetrigger(AppGroupRetriggerBehavior value);
    bool appRetriggerHides() const;
    void setAppRetriggerHides(bool value);
    bool recordingCapturesSystemAudio() const;
    void setRecordingCapturesSystemAudio(bool value);
    RecordingQualityTier recordingQualityTier() const;
    void setRecordingQualityTier(RecordingQualityTier value);
    bool showTileActionNames() const;
    void setShowTileActionNames(bool value);
    RecordingOutputFormat recordingOutputFormat() const;
    void setRecordingOutputFormat(RecordingOutputFormat value);

    // At launch: a display with a notch gets the compact tile unless the user ever chose one.
    // Emits nothing.
    void seedStatsTileDensityIfUnset(bool hasNotch);
    // When the first-run guide opens before onboarding was ever completed: switches the tile on
    // and fills its metrics, each only while never set, each emitting its change.
    void seedOnboardingStatusTileDefaultsIfUnset();

    // Legacy "download" and "upload" become "network"; unknown and repeated names are dropped;
    // an empty result is the default list.
    static QStringList normalizedStatsMenuBarMetrics(const std::optional<QStringList>& metrics);
    // Splits at commas, semicolons, spaces, line feeds and tabs, trims each part and drops empty
    // ones, keeping order and repetitions.
    static QStringList disabledFeatureModuleRawValues(const QString& text);

signals:
    // Observers run inside the setter, on the writing thread; one living on another thread must
    // connect with Qt::DirectConnection to keep that.
    void didChange(const QString& changedKey);

private:
    bool readBoolean(DefaultsKey key) const;
    void writeBoolean(DefaultsKey key, bool value);
    template <typename Enum> Enum readChoice(DefaultsKey key) const;
    template <typename Enum> void writeChoice(DefaultsKey key, Enum value);
    std::optional<QString> storedText(DefaultsKey key) const;
    std::optional<QStringList> storedList(DefaultsKey key) const;
    void postChangeIfNeeded(bool changed, DefaultsKey key);

    const std::shared_ptr<PreferenceStore> m_defaults;
    const QProcessEnvironment m_environment;
};

} // namespace quorvel
