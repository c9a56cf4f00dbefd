/*
 * Names the preferences by enumerator and pairs each with the text it is stored under.
 * SettingsModel turns an enumerator into that text for store access and for its change signal, and
 * looks the text up again to get the enumerator back. The enumerators carry no value type, so the
 * accessor pair in SettingsModel decides whether a key holds a Boolean, a text or a list.
 */
#pragma once

#include "core/actions/EnumCases.h"

#include <array>

namespace quorvel {

// The preferences of SettingsModel. The stored name of each case is its preference key:
// "Quorvel" followed by the case name with a capital first letter, except for the appearance.
enum class SettingsDefaultsKey {
    appearance,
    panelOpenMode,
    modifierTapOpensPanel,
    priorityHotkeyResponse,
    searchAutoSwitchesInputSource,
    // Holds one text for the whole modifier set, written by storageString and read back by
    // GlobalTriggerModifierSet::parse.
    globalTriggerModifier,
    instantCapture,
    captureSoundEnabled,
    autoPasteAfterClick,
    showMenuBarDate,
    menuBarFavoriteActionIDs,
    // Lists the modules that are off, not those that are on, so an empty stored list differs from
    // a key never set, which reads as the default list.
    disabledFeatureModules,
    appLanguage,
    recordingSaveDirectory,
    recordingAfterAction,
    recordingCapturesMicrophone,
    spotlightStylePanelHotkey,
    statsMenuBarTile,
    statsMenuBarMetrics,
    statsTileDensity,
    appGroupRetrigger,
    appRetriggerHides,
    recordingCapturesSystemAudio,
    recordingQualityTier,
    showTileActionNames,
    recordingOutputFormat,
};

// These texts are what the store is searched by, so changing one leaves values saved under the
// former text unread. The microphone key is also spelled out as a constant in SettingsModel and
// has to match its entry here.
template <> struct EnumCases<SettingsDefaultsKey> {
    // A further entry needs the size raised with it, since an initialiser longer than the array
    // does not compile.
    static constexpr std::array<EnumCase<SettingsDefaultsKey>, 26> cases { {
        { SettingsDefaultsKey::appearance, "QuorvelAppearancePreference" },
        { SettingsDefaultsKey::panelOpenMode, "QuorvelPanelOpenMode" },
        { SettingsDefaultsKey::modifierTapOpensPanel, "QuorvelModifierTapOpensPanel" },
        { SettingsDefaultsKey::priorityHotkeyResponse, "QuorvelPriorityHotkeyResponse" },
        { SettingsDefaultsKey::searchAutoSwitchesInputSource, "QuorvelSearchAutoSwitchesInputSource" },
        { SettingsDefaultsKey::globalTriggerModifier, "QuorvelGlobalTriggerModifier" },
        { SettingsDefaultsKey::instantCapture, "QuorvelInstantCapture" },
        { SettingsDefaultsKey::captureSoundEnabled, "QuorvelCaptureSoundEnabled" },
        { SettingsDefaultsKey::autoPasteAfterClick, "QuorvelAutoPasteAfterClick" },
        { SettingsDefaultsKey::showMenuBarDate, "QuorvelShowMenuBarDate" },
        { SettingsDefaultsKey::menuBarFavoriteActionIDs, "QuorvelMenuBarFavoriteActionIDs" },
        { SettingsDefaultsKey::disabledFeatureModules, "QuorvelDisabledFeatureModules" },
        { SettingsDefaultsKey::appLanguage, "QuorvelAppLanguage" },
        { SettingsDefaultsKey::recordingSaveDirectory, "QuorvelRecordingSaveDirectory" },
        { SettingsDefaultsKey::recordingAfterAction, "QuorvelRecordingAfterAction" },
        { SettingsDefaultsKey::recordingCapturesMicrophone, "QuorvelRecordingCapturesMicrophone" },
        { SettingsDefaultsKey::spotlightStylePanelHotkey, "QuorvelSpotlightStylePanelHotkey" },
        { SettingsDefaultsKey::statsMenuBarTile, "QuorvelStatsMenuBarTile" },
        { SettingsDefaultsKey::statsMenuBarMetrics, "QuorvelStatsMenuBarMetrics" },
        { SettingsDefaultsKey::statsTileDensity, "QuorvelStatsTileDensity" },
        { SettingsDefaultsKey::appGroupRetrigger, "QuorvelAppGroupRetrigger" },
        { SettingsDefaultsKey::appRetriggerHides, "QuorvelAppRetriggerHides" },
        { SettingsDefaultsKey::recordingCapturesSystemAudio, "QuorvelRecordingCapturesSystemAudio" },
        { SettingsDefaultsKey::recordingQualityTier, "QuorvelRecordingQualityTier" },
        { SettingsDefaultsKey::showTileActionNames, "QuorvelShowTileActionNames" },
        { SettingsDefaultsKey::recordingOutputFormat, "QuorvelRecordingOutputFormat" },
    } };
};

} // namespace quorvel
