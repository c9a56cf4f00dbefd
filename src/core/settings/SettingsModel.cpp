/*
 * Converts typed settings to stored Booleans, texts and lists and back, over one shared
 * PreferenceStore. Boolean accessors go through readBoolean and writeBoolean, plain enumerations
 * through readChoice and writeChoice, and settings with a form of their own convert inside their
 * accessors. Defaults are applied while reading, so an unset preference stays absent until a
 * setter or seed method writes it. Apart from the appearance, a setter takes the old value,
 * writes, and then lets postChangeIfNeeded signal a difference, so an observer reading back finds
 * the new value stored. Environment variables take precedence when the language and disabled
 * modules are read.
 */
#include "core/settings/SettingsModel.h"

#include "core/actions/FeatureModules.h"
#include "core/settings/StatsMetric.h"

#include <QSet>

namespace quorvel {

// Re-triggering an open group hides or raises it until the user picks a closing behaviour.
template <> struct ChoiceFallback<AppGroupRetriggerBehavior> {
    // Has to stay above the accessors that use it, because a template specialisation must be
    // declared before the first use that would instantiate it.
    static constexpr AppGroupRetriggerBehavior value = AppGroupRetriggerBehavior::toggleHide;
};

namespace {

// Booleans that read true while the user has never set them; every other Boolean reads false.
bool isTrueByDefault(SettingsDefaultsKey key)
{
    switch (key) {
    case SettingsDefaultsKey::modifierTapOpensPanel:
    case SettingsDefaultsKey::priorityHotkeyResponse:
    case SettingsDefaultsKey::searchAutoSwitchesInputSource:
    case SettingsDefaultsKey::captureSoundEnabled:
    case SettingsDefaultsKey::autoPasteAfterClick:
    case SettingsDefaultsKey::appRetriggerHides:
        return true;
    // A new Boolean key lands here and reads false unless it is added to the cases above.
    default:
        return false;
    }
}

bool isModuleListSeparator(QChar c)
{
    // A carriage return is not a separator, but trimming in disabledFeatureModuleRawValues removes
    // it from the end of a part, so lines ending in CR LF still split properly.
    return c == u',' || c == u';' || c == u' ' || c == u'\n' || c == u'\t';
}

} // namespace

// Stands in for an absent or wholly unusable list on reading. The names are returned without
// another check, so they must be StatsMetric names.
QStringList SettingsModel::defaultStatsMenuBarMetrics()
{
    return { QStringLiteral("cpu"), QStringLiteral("network") };
}

// Written to the store once by the onboarding seed, unlike the default list, which is merely
// substituted on reading.
QStringList SettingsModel::onboardingStatsMenuBarMetrics()
{
    return { QStringLiteral("cpu"), QStringLiteral("memory"), QStringLiteral("network"),
        QStringLiteral("codex") };
}

// The store must not be null, since the accessors dereference it without a check.
SettingsModel::SettingsModel(
    std::shared_ptr<PreferenceStore> defaults, const QProcessEnvironment& environment, QObject* parent)
    : QObject(parent)
    , m_defaults(std::move(defaults))
    , m_environment(environment)
{
}

QString SettingsModel::keyText(DefaultsKey key)
{
    return storedName(key);
}

std::optional<SettingsModel::DefaultsKey> SettingsModel::defaultsKey(const QString& text)
{
    return fromStoredName<DefaultsKey>(text);
}

std::optional<QString> SettingsModel::storedText(DefaultsKey key) const
{
    return m_defaults->stringValue(keyText(key));
}

std::optional<QStringList> SettingsModel::storedList(DefaultsKey key) const
{
    return m_defaults->stringListValue(keyText(key));
}

// Call it after the store has been written, because observers run inside the emit. The signal
// carries the stored key text, which defaultsKey turns back into an enumerator.
void SettingsModel::postChangeIfNeeded(bool changed, DefaultsKey key)
{
    if (changed)
        emit didChange(keyText(key));
}

bool SettingsModel::readBoolean(DefaultsKey key) const
{
    // A stored false wins over a default of true, since the default is used only when the store
    // returns no value.
    return m_defaults->boolValue(keyText(key)).value_or(isTrueByDefault(key));
}

void SettingsModel::writeBoolean(DefaultsKey key, bool value)
{
    // The old value includes the default: setting captureSoundEnabled to true while it is unset
    // stores true but emits nothing, whereas setting it to false emits.
    const bool old = readBoolean(key);
    m_defaults->setBool(keyText(key), value);
    postChangeIfNeeded(old != value, key);
}

template <typename Enum> Enum SettingsModel::readChoice(DefaultsKey key) const
{
    return choiceFromStored<Enum>(storedText(key));
}

template <typename Enum> void SettingsModel::writeChoice(DefaultsKey key, Enum value)
{
    // An absent or unknown text counts as the fallback here. With no output format stored, writing
    // mp4 stores "mp4" silently, while writing gif also emits.
    const Enum old = readChoice<Enum>(key);
    m_defaults->setString(keyText(key), storedName(value));
    postChangeIfNeeded(old != value, key);
}

AppearancePreference SettingsModel::appearance() const
{
    // The stored text is not consulted, so any earlier preference has no effect.
    return AppearancePreference::dark;
}

void SettingsModel::setAppearance(AppearancePreference)
{
    // The argument is ignored and dark is written, replacing whatever text the key held.
    m_defaults->setString(keyText(DefaultsKey::appearance), storedName(AppearancePreference::dark));
}

SettingsModel::PanelOpenMode SettingsModel::panelOpenMode() const
{
    return readChoice<PanelOpenMode>(DefaultsKey::panelOpenMode);
}

void SettingsModel::setPanelOpenMode(PanelOpenMode value)
{
    writeChoice(DefaultsKey::panelOpenMode, value);
}

bool SettingsModel::modifierTapOpensPanel() const
{
    return readBoolean(DefaultsKey::modifierTapOpensPanel);
}

void SettingsModel::setModifierTapOpensPanel(bool value)
{
    writeBoolean(DefaultsKey::modifierTapOpensPanel, value);
}

bool SettingsModel::priorityHotkeyResponse() const
{
    return readBoolean(DefaultsKey::priorityHotkeyResponse);
}

void SettingsModel::setPriorityHotkeyResponse(bool value)
{
    writeBoolean(DefaultsKey::priorityHotkeyResponse, value);
}

bool SettingsModel::searchAutoSwitchesInputSource() const
{
    return readBoolean(DefaultsKey::searchAutoSwitchesInputSource);
}

void SettingsModel::setSearchAutoSwitchesInputSource(bool value)
{
    writeBoolean(DefaultsKey::searchAutoSwitchesInputSource, value);
}

GlobalTriggerModifierSet SettingsModel::globalTriggerModifier() const
{
    return GlobalTriggerModifierSet::parse(storedText(DefaultsKey::globalTriggerModifier));
}

void SettingsModel::setGlobalTriggerModifier(GlobalTriggerModifierSet value)
{
    // The substitution comes before the comparison and the write, so both work on the set that is
    // really kept.
    if (value.isEmpty())
        value = GlobalTriggerModifierSet { GlobalTriggerModifier::control };
    const GlobalTriggerModifierSet old = globalTriggerModifier();
    m_defaults->setString(keyText(DefaultsKey::globalTriggerModifier), value.storageString());
    postChangeIfNeeded(old != value, DefaultsKey::globalTriggerModifier);
}

bool SettingsModel::instantCapture() const
{
    return readBoolean(DefaultsKey::instantCapture);
}

void SettingsModel::setInstantCapture(bool value)
{
    writeBoolean(DefaultsKey::instantCapture, value);
}

bool SettingsModel::captureSoundEnabled() const
{
    return readBoolean(DefaultsKey::captureSoundEnabled);
}

void SettingsModel::setCaptureSoundEnabled(bool value)
{
    writeBoolean(DefaultsKey::captureSoundEnabled, value);
}

bool SettingsModel::autoPasteAfterClick() const
{
    return readBoolean(DefaultsKey::autoPasteAfterClick);
}

void SettingsModel::setAutoPasteAfterClick(bool value)
{
    writeBoolean(DefaultsKey::autoPasteAfterClick, value);
}

bool SettingsModel::showMenuBarDate() const
{
    return readBoolean(DefaultsKey::showMenuBarDate);
}

void SettingsModel::setShowMenuBarDate(bool value)
{
    writeBoolean(DefaultsKey::showMenuBarDate, value);
}

MenuBarFavoriteSlots SettingsModel::menuBarFavoriteSlots() const
{
    return MenuBarFavoriteSlots::fromStored(storedList(DefaultsKey::menuBarFavoriteActionIDs));
}

void SettingsModel::setMenuBarFavoriteSlots(const MenuBarFavoriteSlots& value)
{
    const MenuBarFavoriteSlots old = menuBarFavoriteSlots();
    m_defaults->setStringList(keyText(DefaultsKey::menuBarFavoriteActionIDs), value.storedActionIDs());
    postChangeIfNeeded(old != value, DefaultsKey::menuBarFavoriteActionIDs);
}

FeatureModuleState SettingsModel::featureModuleState() const
{
    const QString variable = QLatin1StringView(disabledFeatureModulesEnvironmentKey);
    // Tests for presence, not content: an empty variable gives an empty list of disabled modules
    // and bypasses both the stored list and the default one.
    if (m_environment.contains(variable))
        return FeatureModuleState::fromDisabledRawValues(
            disabledFeatureModuleRawValues(m_environment.value(variable)));
    return FeatureModuleState::fromDisabledRawValues(
        storedList(DefaultsKey::disabledFeatureModules).value_or(FeatureModules::defaultDisabledRawValues()));
}

void SettingsModel::setFeatureModuleState(const FeatureModuleState& value)
{
    // While the environment variable is present, this is the state it dictates. The new list is
    // still stored, but reads return it only once a model is built without the variable.
    const FeatureModuleState old = featureModuleState();
    m_defaults->setStringList(keyText(DefaultsKey::disabledFeatureModules), value.disabledRawValues());
    postChangeIfNeeded(old != value, DefaultsKey::disabledFeatureModules);
}

void SettingsModel::setFeatureModule(FeatureModuleID id, bool enabled)
{
    // Starts from the effective state, so the first toggle stores a complete list: modules that
    // were off only by default, or through the environment, are then recorded as well.
    setFeatureModuleState(featureModuleState().setting(id, enabled));
}

AppLanguage SettingsModel::appLanguage() const
{
    const QString variable = QLatin1StringView(appLanguageEnvironmentKey);
    if (m_environment.contains(variable))
        return AppLanguages::fromStored(m_environment.value(variable));
    return AppLanguages::fromStored(storedText(DefaultsKey::appLanguage));
}

void SettingsModel::setAppLanguage(AppLanguage value)
{
    // Reads through the environment override as featureModuleState does, so the comparison is with
    // the language in effect, not necessarily the stored one.
    const AppLanguage old = appLanguage();
    m_defaults->setString(keyText(DefaultsKey::appLanguage), storedName(value));
    postChangeIfNeeded(old != value, DefaultsKey::appLanguage);
}

std::optional<QString> SettingsModel::recordingSaveDirectory() const
{
    std::optional<QString> stored = storedText(DefaultsKey::recordingSaveDirectory);
    // The store keeps "no folder chosen" as empty text, which is turned back into nothing here so
    // that callers have one case to handle.
    if (stored && stored->isEmpty())
        return std::nullopt;
    return stored;
}

void SettingsModel::setRecordingSaveDirectory(const std::optional<QString>& value)
{
    // Going through the getter makes a cleared folder compare equal to nothing, so clearing a
    // chosen folder emits and clearing it again does not.
    const std::optional<QString> old = recordingSaveDirectory();
    m_defaults->setString(keyText(DefaultsKey::recordingSaveDirectory), value.value_or(QString()));
    postChangeIfNeeded(old != value, DefaultsKey::recordingSaveDirectory);
}

SettingsModel::RecordingAfterAction SettingsModel::recordingAfterAction() const
{
    return readChoice<RecordingAfterAction>(DefaultsKey::recordingAfterAction);
}

void SettingsModel::setRecordingAfterAction(RecordingAfterAction value)
{
    writeChoice(DefaultsKey::recordingAfterAction, value);
}

bool SettingsModel::recordingCapturesMicrophone() const
{
    return readBoolean(DefaultsKey::recordingCapturesMicrophone);
}

void SettingsModel::setRecordingCapturesMicrophone(bool value)
{
    writeBoolean(DefaultsKey::recordingCapturesMicrophone, value);
}

bool SettingsModel::spotlightStylePanelHotkey() const
{
    return readBoolean(DefaultsKey::spotlightStylePanelHotkey);
}

void SettingsModel::setSpotlightStylePanelHotkey(bool value)
{
    writeBoolean(DefaultsKey::spotlightStylePanelHotkey, value);
}

bool SettingsModel::statsMenuBarTile() const
{
    return readBoolean(DefaultsKey::statsMenuBarTile);
}

void SettingsModel::setStatsMenuBarTile(bool value)
{
    writeBoolean(DefaultsKey::statsMenuBarTile, value);
}

QStringList SettingsModel::statsMenuBarMetrics() const
{
    return normalizedStatsMenuBarMetrics(storedList(DefaultsKey::statsMenuBarMetrics));
}

void SettingsModel::setStatsMenuBarMetrics(const QStringList& value)
{
    const QStringList old = statsMenuBarMetrics();
    // Both sides of the comparison are normalised. With nothing stored the old list is cpu,
    // network; setting cpu, download gives the same list, which is stored without a signal. An
    // empty list also becomes the default, so a tile without metrics cannot be saved.
    const QStringList normalized = normalizedStatsMenuBarMetrics(value);
    m_defaults->setStringList(keyText(DefaultsKey::statsMenuBarMetrics), normalized);
    postChangeIfNeeded(old != normalized, DefaultsKey::statsMenuBarMetrics);
}

StatsTileDensity SettingsModel::statsTileDensity() const
{
    return readChoice<StatsTileDensity>(DefaultsKey::statsTileDensity);
}

void SettingsModel::setStatsTileDensity(StatsTileDensity value)
{
    writeChoice(DefaultsKey::statsTileDensity, value);
}

AppGroupRetriggerBehavior SettingsModel::appGroupRetrigger() const
{
    return readChoice<AppGroupRetriggerBehavior>(DefaultsKey::appGroupRetrigger);
}

void SettingsModel::setAppGroupRetrigger(AppGroupRetriggerBehavior value)
{
    writeChoice(DefaultsKey::appGroupRetrigger, value);
}

bool SettingsModel::appRetriggerHides() const
{
    return readBoolean(DefaultsKey::appRetriggerHides);
}

void SettingsModel::setAppRetriggerHides(bool value)
{
    writeBoolean(DefaultsKey::appRetriggerHides, value);
}

bool SettingsModel::recordingCapturesSystemAudio() const
{
    return readBoolean(DefaultsKey::recordingCapturesSystemAudio);
}

void SettingsModel::setRecordingCapturesSystemAudio(bool value)
{
    writeBoolean(DefaultsKey::recordingCapturesSystemAudio, value);
}

SettingsModel::RecordingQualityTier SettingsModel::recordingQualityTier() const
{
    return readChoice<RecordingQualityTier>(DefaultsKey::recordingQualityTier);
}

void SettingsModel::setRecordingQualityTier(RecordingQualityTier value)
{
    writeChoice(DefaultsKey::recordingQualityTier, value);
}

bool SettingsModel::showTileActionNames() const
{
    return readBoolean(DefaultsKey::showTileActionNames);
}

void SettingsModel::setShowTileActionNames(bool value)
{
    writeBoolean(DefaultsKey::showTileActionNames, value);
}

SettingsModel::RecordingOutputFormat SettingsModel::recordingOutputFormat() const
{
    return readChoice<RecordingOutputFormat>(DefaultsKey::recordingOutputFormat);
}

void SettingsModel::setRecordingOutputFormat(RecordingOutputFormat value)
{
    writeChoice(DefaultsKey::recordingOutputFormat, value);
}

void SettingsModel::seedStatsTileDensityIfUnset(bool hasNotch)
{
    const QString key = keyText(DefaultsKey::statsTileDensity);
    // Presence has to be asked of the store, because an unset density reads as full, just like a
    // chosen one. Writing directly skips the signal, so code that has already read the density is
    // not told. Without a notch nothing is stored, and a later launch can still seed.
    if (hasNotch && !m_defaults->contains(key))
        m_defaults->setString(key, storedName(StatsTileDensity::compact));
}

void SettingsModel::seedOnboardingStatusTileDefaultsIfUnset()
{
    const QString tileKey = keyText(DefaultsKey::statsMenuBarTile);
    if (!m_defaults->contains(tileKey)) {
        m_defaults->setBool(tileKey, true);
        // Passing true is right because an unset tile reads false, so this is a real change.
        // Observers run now, before the metrics below are seeded.
        postChangeIfNeeded(true, DefaultsKey::statsMenuBarTile);
    }
    // Checked apart from the tile, so a list the user already has survives. The setter emits,
    // since the four onboarding names differ from the default pair.
    if (!m_defaults->contains(keyText(DefaultsKey::statsMenuBarMetrics)))
        setStatsMenuBarMetrics(onboardingStatsMenuBarMetrics());
}

QStringList SettingsModel::normalizedStatsMenuBarMetrics(const std::optional<QStringList>& metrics)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& entry : metrics.value_or(QStringList())) {
        const bool isLegacyTraffic = entry == u"download" || entry == u"upload";
        // Renaming before the duplicate check merges both legacy names at the position of the
        // first: upload, cpu, download becomes network, cpu.
        const QString name = isLegacyTraffic ? storedName(StatsMetric::network) : entry;
        if (!fromStoredName<StatsMetric>(name) || seen.contains(name))
            continue;
        seen.insert(name);
        result.append(name);
    }
    return result.isEmpty() ? defaultStatsMenuBarMetrics() : result;
}

QStringList SettingsModel::disabledFeatureModuleRawValues(const QString& text)
{
    QStringList parts;
    qsizetype start = 0;
    // Runs one step past the last character so that the end of the text closes the final part like
    // a separator. The bounds test must come first in the condition below, as at() may not be
    // called with that index.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isModuleListSeparator(text.at(i)))
            continue;
        // For "ab, c" the comma yields "ab", the space yields an empty part that is dropped, and
        // the end yields "c". Names are not checked against the known modules here.
        const QString part = text.mid(start, i - start).trimmed();
        if (!part.isEmpty())
            parts.append(part);
        start = i + 1;
    }
    return parts;
}

} // namespace quorvel
