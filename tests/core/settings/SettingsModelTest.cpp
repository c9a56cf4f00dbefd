/*
 * Pins down how SettingsModel turns stored values into typed settings: defaults, fallbacks for
 * unusable data, environment overrides, normalised lists and change announcements. Several tests
 * put raw values into an in-memory store, read them through the model, then call its setters and
 * compare both the stored form and the announced keys. The fixture collects announcements in a
 * list that takeChanges() empties, so each check covers what happened since the previous one. The
 * final test uses a real file instead and reads the settings back through a second store.
 */
#include "core/settings/SettingsModel.h"

#include "core/settings/PreferenceFileStore.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The result holds this one variable and nothing from the machine's own environment, so other
// settings are read from the store.
QProcessEnvironment environmentWith(const QString& name, const QString& value)
{
    QProcessEnvironment environment;
    environment.insert(name, value);
    return environment;
}

// A model over an in-memory store that records every change it announces.
class SettingsModelTest : public ::testing::Test {
protected:
    // Replaces the model but keeps the store, so values set earlier are read again under the new
    // environment. The old model's connection goes with it; changes already recorded stay in the
    // list.
    void useEnvironment(const QProcessEnvironment& environment)
    {
        m_model = std::make_unique<SettingsModel>(m_store, environment);
        QObject::connect(
            m_model.get(), &SettingsModel::didChange, [this](const QString& key) { m_changes.append(key); });
    }
    // Passes an empty environment so that variables set on the machine cannot alter the defaults.
    void SetUp() override { useEnvironment(QProcessEnvironment()); }
    // Hands over the recorded keys and leaves an empty list. Tests also call it just to drop
    // announcements they do not care about.
    QStringList takeChanges() { return std::exchange(m_changes, {}); }

    // Shared with the model, so tests can plant raw values behind its back and look at the exact
    // form a setter stored.
    std::shared_ptr<PreferenceStore> m_store = std::make_shared<PreferenceStore>();
    std::unique_ptr<SettingsModel> m_model;
    QStringList m_changes;
};

// Holds a getter and a setter as member pointers, so one loop can exercise every Boolean setting
// in the same way. The key is spelled out here instead of being taken from keyText(), so renaming
// a stored key fails a test.
struct BooleanSetting {
    const char* key;
    bool (SettingsModel::*get)() const;
    void (SettingsModel::*set)(bool);
    bool fallback;
};

// The loops below cover just what is listed here, so a new Boolean setting needs a row. These
// thirteen and the thirteen other getters read in the next test account for the twenty-six keys.
const BooleanSetting booleanSettings[] = {
    { "QuorvelModifierTapOpensPanel", &SettingsModel::modifierTapOpensPanel,
        &SettingsModel::setModifierTapOpensPanel, true },
    { "QuorvelPriorityHotkeyResponse", &SettingsModel::priorityHotkeyResponse,
        &SettingsModel::setPriorityHotkeyResponse, true },
    { "QuorvelSearchAutoSwitchesInputSource", &SettingsModel::searchAutoSwitchesInputSource,
        &SettingsModel::setSearchAutoSwitchesInputSource, true },
    { "QuorvelInstantCapture", &SettingsModel::instantCapture, &SettingsModel::setInstantCapture, false },
    { "QuorvelCaptureSoundEnabled", &SettingsModel::captureSoundEnabled,
        &SettingsModel::setCaptureSoundEnabled, true },
    { "QuorvelAutoPasteAfterClick", &SettingsModel::autoPasteAfterClick,
        &SettingsModel::setAutoPasteAfterClick, true },
    { "QuorvelShowMenuBarDate", &SettingsModel::showMenuBarDate, &SettingsModel::setShowMenuBarDate, false },
    { "QuorvelRecordingCapturesMicrophone", &SettingsModel::recordingCapturesMicrophone,
        &SettingsModel::setRecordingCapturesMicrophone, false },
    { "QuorvelSpotlightStylePanelHotkey", &SettingsModel::spotlightStylePanelHotkey,
        &SettingsModel::setSpotlightStylePanelHotkey, false },
    { "QuorvelStatsMenuBarTile", &SettingsModel::statsMenuBarTile, &SettingsModel::setStatsMenuBarTile,
        false },
    { "QuorvelAppRetriggerHides", &SettingsModel::appRetriggerHides, &SettingsModel::setAppRetriggerHides,
        true },
    { "QuorvelRecordingCapturesSystemAudio", &SettingsModel::recordingCapturesSystemAudio,
        &SettingsModel::setRecordingCapturesSystemAudio, false },
    { "QuorvelShowTileActionNames", &SettingsModel::showTileActionNames,
        &SettingsModel::setShowTileActionNames, false },
};

TEST_F(SettingsModelTest, AFreshStoreReadsEveryDefault)
{
    EXPECT_EQ(m_model->appearance(), AppearancePreference::dark);
    EXPECT_EQ(m_model->panelOpenMode(), SettingsModel::PanelOpenMode::keyGrid);
    for (const BooleanSetting& setting : booleanSettings)
        EXPECT_EQ((m_model.get()->*setting.get)(), setting.fallback) << setting.key;
    EXPECT_EQ(m_model->globalTriggerModifier(), GlobalTriggerModifierSet { GlobalTriggerModifier::control });
    // The list has a fixed five places, and a vacant one is kept as an empty text, so that
    // positions survive storage.
    EXPECT_EQ(m_model->menuBarFavoriteSlots().storedActionIDs(),
        QStringList({ "openClipboardHistory", "openCalendar", "openMarkdown", "openCalculator", "" }));
    // With nothing stored one module is disabled. That differs from a stored empty list, which
    // disables none.
    EXPECT_EQ(m_model->featureModuleState().disabledRawValues(), QStringList { "quotaMonitor" });
    EXPECT_EQ(m_model->appLanguage(), AppLanguage::system);
    EXPECT_EQ(m_model->recordingSaveDirectory(), std::nullopt);
    EXPECT_EQ(m_model->recordingAfterAction(), SettingsModel::RecordingAfterAction::revealInFinder);
    EXPECT_EQ(m_model->statsMenuBarMetrics(), QStringList({ "cpu", "network" }));
    EXPECT_EQ(m_model->statsTileDensity(), StatsTileDensity::full);
    EXPECT_EQ(m_model->appGroupRetrigger(), AppGroupRetriggerBehavior::toggleHide);
    EXPECT_EQ(m_model->recordingQualityTier(), SettingsModel::RecordingQualityTier::highQuality);
    EXPECT_EQ(m_model->recordingOutputFormat(), SettingsModel::RecordingOutputFormat::mp4);
    // Reading a default must not count as a change.
    EXPECT_TRUE(takeChanges().isEmpty());
}

TEST_F(SettingsModelTest, TheKeysAreTheTwentySixPreferenceNames)
{
    const auto keys = allCases<SettingsModel::DefaultsKey>();
    ASSERT_EQ(keys.size(), 26u);
    // Two keys sharing one text would leave fewer than 26 entries in this set.
    QSet<QString> texts;
    for (const SettingsModel::DefaultsKey key : keys) {
        const QString text = SettingsModel::keyText(key);
        texts.insert(text);
        EXPECT_EQ(SettingsModel::defaultsKey(text), key);
        // The lookup is case-sensitive: the lower-cased name is not found.
        EXPECT_EQ(SettingsModel::defaultsKey(text.toLower()), std::nullopt);
    }
    EXPECT_EQ(texts.size(), 26);
    // The round trip above would also pass if two names were swapped, so a few are tied to their
    // literal text.
    EXPECT_EQ(SettingsModel::keyText(SettingsModel::DefaultsKey::appearance), "QuorvelAppearancePreference");
    EXPECT_EQ(SettingsModel::defaultsKey("QuorvelMenuBarFavoriteActionIDs"),
        SettingsModel::DefaultsKey::menuBarFavoriteActionIDs);
    EXPECT_EQ(SettingsModel::defaultsKey("QuorvelDisabledFeatureModules"),
        SettingsModel::DefaultsKey::disabledFeatureModules);
    EXPECT_EQ(SettingsModel::defaultsKey("QuorvelRecordingCapturesMicrophone"),
        SettingsModel::DefaultsKey::recordingCapturesMicrophone);
    // The beginning of a real key, QuorvelAppearancePreference, is not accepted as a match.
    EXPECT_EQ(SettingsModel::defaultsKey("QuorvelAppearance"), std::nullopt);
}

TEST_F(SettingsModelTest, ABooleanWriteAlwaysStoresButAnnouncesOnlyAChange)
{
    for (const BooleanSetting& setting : booleanSettings) {
        // Writing the default to an absent key stores it, which records that the setting was set,
        // but the getter reads the same before and after, so nothing is announced.
        const QString key = QString::fromLatin1(setting.key);
        (m_model.get()->*setting.set)(setting.fallback);
        EXPECT_EQ(m_store->boolValue(key), setting.fallback) << setting.key;
        EXPECT_EQ(takeChanges(), QStringList()) << setting.key;

        (m_model.get()->*setting.set)(!setting.fallback);
        (m_model.get()->*setting.set)(!setting.fallback);
        EXPECT_EQ((m_model.get()->*setting.get)(), !setting.fallback) << setting.key;
        // Two equal writes give one announcement: the first flips what the getter reads, and the
        // second finds it already flipped.
        EXPECT_EQ(takeChanges(), QStringList { key });
    }
}

TEST_F(SettingsModelTest, ChoicesReadUnknownTextAsTheDefaultAndCompareWhatTheGetterReads)
{
    // Matching is exact, so the capital S makes this unknown text and the getter falls back to
    // keyGrid. Setting keyGrid then replaces the stored text without an announcement, because the
    // reading was keyGrid all along.
    m_store->setString("QuorvelPanelOpenMode", "Search");
    EXPECT_EQ(m_model->panelOpenMode(), SettingsModel::PanelOpenMode::keyGrid);
    m_model->setPanelOpenMode(SettingsModel::PanelOpenMode::keyGrid);
    EXPECT_EQ(m_store->stringValue("QuorvelPanelOpenMode"), "keyGrid");
    EXPECT_EQ(takeChanges(), QStringList());
    m_model->setPanelOpenMode(SettingsModel::PanelOpenMode::search);
    EXPECT_EQ(takeChanges(), QStringList { "QuorvelPanelOpenMode" });

    // A Boolean where a text is expected is treated like unknown text and reads as the default.
    m_store->setValue("QuorvelAppGroupRetrigger", true);
    EXPECT_EQ(m_model->appGroupRetrigger(), AppGroupRetriggerBehavior::toggleHide);
    m_model->setAppGroupRetrigger(AppGroupRetriggerBehavior::close);
    m_model->setStatsTileDensity(StatsTileDensity::minimal);
    m_model->setRecordingAfterAction(SettingsModel::RecordingAfterAction::notifyOnly);
    m_model->setRecordingQualityTier(SettingsModel::RecordingQualityTier::smallerFile);
    m_model->setRecordingOutputFormat(SettingsModel::RecordingOutputFormat::gif);
    m_model->setAppLanguage(AppLanguage::simplifiedChinese);
    // Each of the six setters moved its setting off the default, so each key appears once, in the
    // order of the calls.
    EXPECT_EQ(takeChanges(),
        QStringList({ "QuorvelAppGroupRetrigger", "QuorvelStatsTileDensity", "QuorvelRecordingAfterAction",
            "QuorvelRecordingQualityTier", "QuorvelRecordingOutputFormat", "QuorvelAppLanguage" }));
    EXPECT_EQ(m_store->stringValue("QuorvelAppGroupRetrigger"), "close");
    EXPECT_EQ(m_store->stringValue("QuorvelAppLanguage"), "simplifiedChinese");
}

TEST_F(SettingsModelTest, TheAppearanceIsAlwaysDarkAndNeverAnnounced)
{
    // The stored "light" is ignored by the getter. The setter still overwrites it with "dark",
    // silently, since the reading does not change.
    m_store->setString("QuorvelAppearancePreference", "light");
    EXPECT_EQ(m_model->appearance(), AppearancePreference::dark);
    m_model->setAppearance(AppearancePreference::dark);
    EXPECT_EQ(m_store->stringValue("QuorvelAppearancePreference"), "dark");
    EXPECT_EQ(takeChanges(), QStringList());
}

TEST_F(SettingsModelTest, TriggerModifiersAreStoredSortedAndNeverEmpty)
{
    // An empty set is replaced by control, which is also what an absent key reads as, so the text
    // is stored but not announced.
    m_model->setGlobalTriggerModifier({});
    EXPECT_EQ(m_store->stringValue("QuorvelGlobalTriggerModifier"), "control");
    EXPECT_EQ(takeChanges(), QStringList());

    m_model->setGlobalTriggerModifier({ GlobalTriggerModifier::shift, GlobalTriggerModifier::command });
    // Given as shift then command, and stored in sorted order, so equal sets give equal text.
    EXPECT_EQ(m_store->stringValue("QuorvelGlobalTriggerModifier"), "command+shift");
    EXPECT_EQ(takeChanges(), QStringList { "QuorvelGlobalTriggerModifier" });
    m_model->setGlobalTriggerModifier({ GlobalTriggerModifier::command, GlobalTriggerModifier::shift });
    EXPECT_EQ(takeChanges(), QStringList());

    // The same call as at the start is announced this time, because the reading goes from
    // command+shift back to control.
    m_model->setGlobalTriggerModifier({});
    EXPECT_EQ(m_model->globalTriggerModifier(), GlobalTriggerModifierSet { GlobalTriggerModifier::control });
    EXPECT_EQ(takeChanges(), QStringList { "QuorvelGlobalTriggerModifier" });
}

TEST_F(SettingsModelTest, MetricListsAreNormalised)
{
    // An absent value means that no list was stored. It is kept apart from an empty list here,
    // although both end in the default.
    struct Case {
        std::optional<QStringList> given;
        QStringList expected;
    };
    // Order follows the first appearance. In the third case "download" becomes "network", "gpu"
    // stays, the real "network" is then a duplicate, "fan" is unknown and the second "gpu" is
    // dropped. Names are neither trimmed nor lower-cased, so "CPU" and " cpu" are unknown, nothing
    // is left, and the default takes over.
    const Case cases[] = {
        { std::nullopt, { "cpu", "network" } },
        { QStringList(), { "cpu", "network" } },
        { QStringList { "download", "gpu", "network", "fan", "gpu" }, { "network", "gpu" } },
        { QStringList { "upload", "download" }, { "network" } },
        { QStringList { "CPU", " cpu", "unknown" }, { "cpu", "network" } },
        { QStringList { "codex", "battery", "disk", "memory" }, { "codex", "battery", "disk", "memory" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsModel::normalizedStatsMenuBarMetrics(c.given), c.expected)
            << c.given.value_or(QStringList { "<none>" }).join(',').toStdString();

    // The setter normalises before it stores, so an empty list is saved as the default pair, and
    // the reading stays the same.
    m_model->setStatsMenuBarMetrics({});
    EXPECT_EQ(m_store->stringListValue("QuorvelStatsMenuBarMetrics"), QStringList({ "cpu", "network" }));
    EXPECT_EQ(takeChanges(), QStringList());

    m_model->setStatsMenuBarMetrics({ "download", "gpu", "network", "fan", "gpu" });
    EXPECT_EQ(m_store->stringListValue("QuorvelStatsMenuBarMetrics"), QStringList({ "network", "gpu" }));
    EXPECT_EQ(takeChanges(), QStringList { "QuorvelStatsMenuBarMetrics" });

    // A legacy list on disk already reads as its normal form, so rewriting that form is no change.
    m_store->setStringList("QuorvelStatsMenuBarMetrics", { "upload", "gpu" });
    EXPECT_EQ(m_model->statsMenuBarMetrics(), QStringList({ "network", "gpu" }));
    m_model->setStatsMenuBarMetrics({ "network", "gpu" });
    EXPECT_EQ(takeChanges(), QStringList());
}

TEST_F(SettingsModelTest, TheModuleListParserSplitsTrimsAndKeepsOrder)
{
    struct Case {
        QString text;
        QStringList expected;
    };
    // Commas, semicolons and white space all separate, and empty pieces vanish. Duplicates and
    // unknown names are kept, since this step only splits; the next test shows the model state
    // dropping what it does not accept.
    const Case cases[] = {
        { "", {} },
        { " ocr;translation,,\tmarkdown", { "ocr", "translation", "markdown" } },
        { "ocr\nocr\r\n calendar ", { "ocr", "ocr", "calendar" } },
        { " ,;\t\n", {} },
        { "launcherCore,Unknown", { "launcherCore", "Unknown" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsModel::disabledFeatureModuleRawValues(c.text), c.expected) << c.text.toStdString();
}

TEST_F(SettingsModelTest, PresentEnvironmentVariablesReplaceTheStoreEvenWhenEmpty)
{
    m_store->setStringList("QuorvelDisabledFeatureModules", { "calendar" });
    m_store->setString("QuorvelAppLanguage", "english");

    // A variable that is present but empty stands for an empty list: neither the stored "calendar"
    // nor the default "quotaMonitor" is disabled. The language has no variable here and still
    // comes from the store.
    useEnvironment(environmentWith("QUORVEL_DISABLED_FEATURE_MODULES", ""));
    EXPECT_TRUE(m_model->featureModuleState().disabledModuleIDs().isEmpty());
    EXPECT_EQ(m_model->appLanguage(), AppLanguage::english);

    // The variable goes through the parser and then into the module state, which drops
    // "launcherCore" and the unknown "x" and sorts the remaining three.
    useEnvironment(
        environmentWith("QUORVEL_DISABLED_FEATURE_MODULES", " ocr;translation,,\tmarkdown launcherCore x"));
    EXPECT_EQ(
        m_model->featureModuleState().disabledRawValues(), QStringList({ "markdown", "ocr", "translation" }));

    // The capital E makes the text unknown. It falls back to system, not to the stored "english",
    // because a present variable hides the store even when it cannot be used.
    useEnvironment(environmentWith("QUORVEL_APP_LANGUAGE", "English"));
    EXPECT_EQ(m_model->appLanguage(), AppLanguage::system);
    // Each variable overrides its own setting only, so the modules are read from the store again.
    EXPECT_EQ(m_model->featureModuleState().disabledRawValues(), QStringList { "calendar" });
    useEnvironment(environmentWith("QUORVEL_APP_LANGUAGE", ""));
    EXPECT_EQ(m_model->appLanguage(), AppLanguage::system);

    // The store is still written, and the change is judged against what the override reads.
    m_model->setAppLanguage(AppLanguage::english);
    EXPECT_EQ(m_model->appLanguage(), AppLanguage::system);
    // The new value, english, differs from the system that the override reads, so it is announced,
    // although the getter goes on reading system.
    EXPECT_EQ(takeChanges(), QStringList { "QuorvelAppLanguage" });
    // Now the stored text really changes, from english to system, yet nothing is announced,
    // because the override already read system.
    m_model->setAppLanguage(AppLanguage::system);
    EXPECT_EQ(m_store->stringValue("QuorvelAppLanguage"), "system");
    EXPECT_EQ(takeChanges(), QStringList());
}

TEST_F(SettingsModelTest, ModuleStateIsStoredSortedAndAnEmptyListMeansNothingDisabled)
{
    // A text where a list is expected counts as not set, so the default "quotaMonitor" is
    // disabled. The empty list stored next is a valid choice and disables nothing.
    m_store->setValue("QuorvelDisabledFeatureModules", QJsonValue(QStringLiteral("ocr")));
    EXPECT_EQ(m_model->featureModuleState().disabledRawValues(), QStringList { "quotaMonitor" });
    m_store->setStringList("QuorvelDisabledFeatureModules", {});
    EXPECT_TRUE(m_model->featureModuleState().disabledModuleIDs().isEmpty());

    // Starting from the empty list, these four calls make two announcements: the second calendar
    // call changes nothing, and launcherCore cannot be switched off. The stored list is sorted, so
    // calendar comes before translation although it was added later.
    m_model->setFeatureModule(FeatureModuleID::translation, false);
    m_model->setFeatureModule(FeatureModuleID::calendar, false);
    m_model->setFeatureModule(FeatureModuleID::calendar, false);
    m_model->setFeatureModule(FeatureModuleID::launcherCore, false);
    EXPECT_EQ(m_store->stringListValue("QuorvelDisabledFeatureModules"),
        QStringList({ "calendar", "translation" }));
    EXPECT_EQ(takeChanges(), QStringList(2, "QuorvelDisabledFeatureModules"));
}

TEST_F(SettingsModelTest, NoSaveDirectoryIsStoredAsTheEmptyText)
{
    // The absent key and the empty text both read as no directory, so storing the empty text is
    // silent both times.
    m_model->setRecordingSaveDirectory(std::nullopt);
    EXPECT_EQ(m_store->stringValue("QuorvelRecordingSaveDirectory"), "");
    EXPECT_EQ(m_model->recordingSaveDirectory(), std::nullopt);
    m_model->setRecordingSaveDirectory(std::nullopt);
    EXPECT_EQ(takeChanges(), QStringList());

    m_model->setRecordingSaveDirectory("/home/u/Videos");
    EXPECT_EQ(m_model->recordingSaveDirectory(), "/home/u/Videos");
    EXPECT_EQ(takeChanges(), QStringList { "QuorvelRecordingSaveDirectory" });
}

TEST_F(SettingsModelTest, FavouriteSlotsAnnounceOnlyADifferentList)
{
    // A lone text is not a list, so the slots read as if nothing were stored. Setting those same
    // slots is therefore no change.
    m_store->setValue("QuorvelMenuBarFavoriteActionIDs", QJsonValue(QStringLiteral("openCalendar")));
    MenuBarFavoriteSlots favorites = m_model->menuBarFavoriteSlots();
    EXPECT_EQ(favorites, MenuBarFavoriteSlots::fromStored(std::nullopt));
    m_model->setMenuBarFavoriteSlots(favorites);
    EXPECT_EQ(takeChanges(), QStringList());

    // Slots count from 0, so 4 is the fifth, which is vacant by default; the other four keep their
    // places.
    favorites.setActionID(QStringLiteral("pickColor"), 4);
    m_model->setMenuBarFavoriteSlots(favorites);
    EXPECT_EQ(m_store->stringListValue("QuorvelMenuBarFavoriteActionIDs"),
        QStringList(
            { "openClipboardHistory", "openCalendar", "openMarkdown", "openCalculator", "pickColor" }));
    EXPECT_EQ(takeChanges(), QStringList { "QuorvelMenuBarFavoriteActionIDs" });
}

TEST_F(SettingsModelTest, SeedsFillOnlyWhatWasNeverSet)
{
    // With false the key must stay absent, because a stored value would block the later seed.
    m_model->seedStatsTileDensityIfUnset(false);
    EXPECT_FALSE(m_store->contains("QuorvelStatsTileDensity"));
    m_model->seedStatsTileDensityIfUnset(true);
    EXPECT_EQ(m_model->statsTileDensity(), StatsTileDensity::compact);
    // An explicit choice of full, although it is also the default, makes the key present, so the
    // next seed leaves it alone.
    m_model->setStatsTileDensity(StatsTileDensity::full);
    // Drops the announcements made so far, so the check below covers the refused seed only.
    takeChanges();
    m_model->seedStatsTileDensityIfUnset(true);
    EXPECT_EQ(m_model->statsTileDensity(), StatsTileDensity::full);
    EXPECT_EQ(takeChanges(), QStringList());

    m_model->seedOnboardingStatusTileDefaultsIfUnset();
    EXPECT_TRUE(m_model->statsMenuBarTile());
    EXPECT_EQ(m_model->statsMenuBarMetrics(), QStringList({ "cpu", "memory", "network", "codex" }));
    // Both keys were unset, so both are seeded and announced in this order; the second call finds
    // them present and does nothing.
    EXPECT_EQ(takeChanges(), QStringList({ "QuorvelStatsMenuBarTile", "QuorvelStatsMenuBarMetrics" }));
    m_model->seedOnboardingStatusTileDefaultsIfUnset();
    EXPECT_EQ(takeChanges(), QStringList());
}

TEST_F(SettingsModelTest, AUserWhoSwitchedTheTileOffStillGetsTheOnboardingMetrics)
{
    // False is already the default, so this is not announced, but it is stored. That marks the
    // tile as chosen, and the seed judges each key separately: it keeps the tile off and still
    // fills in the metrics.
    m_model->setStatsMenuBarTile(false);
    m_model->seedOnboardingStatusTileDefaultsIfUnset();
    EXPECT_FALSE(m_model->statsMenuBarTile());
    EXPECT_EQ(m_model->statsMenuBarMetrics(), QStringList({ "cpu", "memory", "network", "codex" }));
    EXPECT_EQ(takeChanges(), QStringList { "QuorvelStatsMenuBarMetrics" });
}

TEST(SettingsModelRestart, EverySettingReadsBackFromAFreshStoreOverTheSameFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Quorvel/preferences.json");
    {
        // This scope holds the only reference to the first store, so the store is gone, with its
        // pending values written, before the second one opens the file.
        SettingsModel model(std::make_shared<PreferenceFileStore>(path), QProcessEnvironment());
        // Every value set in this block differs from its default, so a key lost on the way to the
        // file would show up below.
        for (const BooleanSetting& setting : booleanSettings)
            (model.*setting.set)(!setting.fallback);
        model.setPanelOpenMode(SettingsModel::PanelOpenMode::search);
        model.setGlobalTriggerModifier({ GlobalTriggerModifier::option, GlobalTriggerModifier::command });
        MenuBarFavoriteSlots favorites = MenuBarFavoriteSlots::fromStored(std::nullopt);
        // Clears the first slot; it must come back as an empty text in place 0, without moving the
        // others up.
        favorites.setActionID(std::nullopt, 0);
        model.setMenuBarFavoriteSlots(favorites);
        // All enabled has to be saved as a set value: if the key were lost, "quotaMonitor" would
        // read as disabled again.
        model.setFeatureModuleState(FeatureModuleState::allEnabled());
        model.setAppLanguage(AppLanguage::simplifiedChinese);
        model.setRecordingSaveDirectory("/home/u/Videos");
        model.setRecordingAfterAction(SettingsModel::RecordingAfterAction::openFile);
        model.setStatsMenuBarMetrics({ "gpu", "disk" });
        model.setStatsTileDensity(StatsTileDensity::compact);
        model.setAppGroupRetrigger(AppGroupRetriggerBehavior::closeConfirm);
        model.setRecordingQualityTier(SettingsModel::RecordingQualityTier::smallerFile);
        model.setRecordingOutputFormat(SettingsModel::RecordingOutputFormat::gif);
    }
    // A new store over the same path knows only what the file holds, so the checks below cannot be
    // met from the first store's memory.
    const SettingsModel model(std::make_shared<PreferenceFileStore>(path), QProcessEnvironment());
    for (const BooleanSetting& setting : booleanSettings)
        EXPECT_EQ((model.*setting.get)(), !setting.fallback) << setting.key;
    EXPECT_EQ(model.panelOpenMode(), SettingsModel::PanelOpenMode::search);
    EXPECT_EQ(model.globalTriggerModifier(),
        (GlobalTriggerModifierSet { GlobalTriggerModifier::option, GlobalTriggerModifier::command }));
    EXPECT_EQ(model.menuBarFavoriteSlots().storedActionIDs(),
        QStringList({ "", "openCalendar", "openMarkdown", "openCalculator", "" }));
    EXPECT_TRUE(model.featureModuleState().disabledModuleIDs().isEmpty());
    EXPECT_EQ(model.appLanguage(), AppLanguage::simplifiedChinese);
    EXPECT_EQ(model.recordingSaveDirectory(), "/home/u/Videos");
    EXPECT_EQ(model.recordingAfterAction(), SettingsModel::RecordingAfterAction::openFile);
    EXPECT_EQ(model.statsMenuBarMetrics(), QStringList({ "gpu", "disk" }));
    EXPECT_EQ(model.statsTileDensity(), StatsTileDensity::compact);
    EXPECT_EQ(model.appGroupRetrigger(), AppGroupRetriggerBehavior::closeConfirm);
    EXPECT_EQ(model.recordingQualityTier(), SettingsModel::RecordingQualityTier::smallerFile);
    EXPECT_EQ(model.recordingOutputFormat(), SettingsModel::RecordingOutputFormat::gif);
}

} // namespace
