/*
 * Builds a whole AppEnvironment on a temporary folder and checks how its parts behave together.
 * The fixture owns what an environment leans on: the folder, the settings, the platform services
 * and the captured log lines. A test may write a bindings file or change settings, then calls
 * make(), drives the bindings, clipboard, expiry or router objects, and compares file bytes, the
 * panel's status line and the log with what it expects. Anything that startup should see, such as
 * a damaged file or a disabled module, has to be in place before make() is called.
 */
#include "app/environment/AppEnvironment.h"

#include "app/bindings/BindingsWiring.h"
#include "app/clipboard/ClipboardWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "app/expiry/ExpiryWiring.h"
#include "app/recording/RecordingWiring.h"
#include "app/status/StatusWiring.h"
#include "core/windows/PanelWindow.h"

#include "core/actions/FeatureModuleID.h"
#include "core/bindings/BindingStore.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/expiry/ExpiryStore.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/status/SystemStatsService.h"
#include "support/FileContents.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Tests declare the fixture before the environment, so the environment is destroyed first, while
// the settings and platform services it was given by reference still exist. The log sink is shared
// by the whole process, so two fixtures must not be alive at once.
struct EnvironmentFixture {
    QTemporaryDir root;
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    QStringList logged;
    // Keeps the services of every make() call until the fixture ends. The unique_ptr gives each a
    // fixed address, so a growing vector does not move an object that an environment was given.
    // Mutable because make() is const.
    mutable std::vector<std::unique_ptr<PlatformServices>> platforms;

    EnvironmentFixture()
    {
        // The sink captures this fixture by address, which ties it to the fixture's lifetime.
        SystemLog::setSink([this](const QString& line) { logged.append(line); });
    }
    // Runs before the members are destroyed, so no later log line can reach the dead `logged`
    // list.
    ~EnvironmentFixture() { SystemLog::setSink({}); }

    QString bindingsFile() const { return root.filePath(QStringLiteral("bindings.json")); }
    // ASSERT_TRUE returns only from this helper, and needs it to return void. After a failed open
    // the calling test goes on with the failure recorded. WriteOnly truncates, so an existing file
    // is replaced as a whole.
    void writeBindings(const QByteArray& bytes) const
    {
        QFile file(bindingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // `environment` is a copy, so the caller's object stays as it was, and `bindingsDir` overrides
    // any folder it already named. The const_cast is valid only while the fixture object itself is
    // not declared const.
    std::unique_ptr<AppEnvironment> make(
        const QString& bindingsDir, QProcessEnvironment environment = {}) const
    {
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindingsDir);
        platforms.push_back(std::make_unique<PlatformServices>(environment));
        return std::make_unique<AppEnvironment>(
            const_cast<SettingsModel&>(settings), environment, *platforms.back());
    }
    // Gives bare file names; callers must join them with the folder before reading.
    QStringList backups() const
    {
        return QDir(root.path()).entryList({ QStringLiteral("bindings-backup-*.json") }, QDir::Files);
    }
};

} // namespace

TEST(AppEnvironment, AGoodFolderGivesItsBindingsAndTheFilePathAsStartupMessage)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    // Comparing the whole list also shows that a clean start gives no second message.
    EXPECT_EQ(environment->bindings().startupMessages(),
        QStringList { QStringLiteral("Bindings: ") + f.bindingsFile() });
    EXPECT_FALSE(environment->bindings().usedSeedFallback());
    EXPECT_EQ(environment->bindings().bindings().size(), BindingStore::seedBindings().size());
    EXPECT_EQ(environment->services().dataFolder(), f.root.path());
}

TEST(AppEnvironment, CorruptBindingsFallBackToTheSeedsAndTheFirstEditKeepsTheUsersFile)
{
    EnvironmentFixture f;
    // The JSON stops inside a string, so it cannot be parsed, yet it is still something the user
    // wrote.
    const QByteArray userBytes = "[{\"id\": \"mine\", \"title\": \"unfinished";
    f.writeBindings(userBytes);
    const auto environment = f.make(f.root.path());
    ASSERT_TRUE(environment->bindings().usedSeedFallback());
    EXPECT_TRUE(environment->bindings().startupMessages().constLast().startsWith(
        QStringLiteral("Using seed bindings. ")));
    EXPECT_EQ(environment->bindings().bindings(), BindingStore::seedBindings());
    // Loading the seeds must not write them over the damaged file; only a save may do that.
    EXPECT_EQ(fileContents(f.bindingsFile()), userBytes);
    // Taken before the edit, because a copy may already have been made while loading.
    const QStringList backupsAtStart = f.backups();

    QList<ActionBinding> edited = environment->bindings().bindings();
    edited.removeLast();
    ASSERT_TRUE(environment->bindings().applyEditedBindings(edited));
    // The user's bytes survive in a backup before the seeds plus the edit replace them.
    bool kept = false;
    // Looks for the content and not for a name or a new file, so a copy made at startup counts as
    // well as one made by the edit.
    for (const QString& name : f.backups())
        kept = kept || fileContents(QDir(f.root.path()).filePath(name)) == userBytes;
    EXPECT_TRUE(kept) << f.backups().join(' ').toStdString();
    // The edit may reuse the startup copy, so the number may stay the same, but no backup may
    // disappear.
    EXPECT_GE(f.backups().size(), backupsAtStart.size());
    EXPECT_EQ(environment->bindings().bindings().size(), edited.size());
}

// The damaged bindings are only copied: the notice must not claim they are gone or replaced.
TEST(AppEnvironment, TheNoticeOfDamagedBindingsSaysTheyWereCopiedAndStayUntilTheNextSave)
{
    EnvironmentFixture f;
    const QByteArray userBytes = "[{\"id\": \"mine\"";
    f.writeBindings(userBytes);
    const auto environment = f.make(f.root.path());
    // Stops here unless there is exactly one backup, since constFirst() below needs an entry and
    // the notice must name that very file.
    ASSERT_EQ(f.backups().size(), 1);
    const QString copy = QDir(f.root.path()).filePath(f.backups().constFirst());
    const std::pair<ResolvedAppLanguage, QString> cases[] = {
        { ResolvedAppLanguage::english,
            f.bindingsFile() + u" could not be read, so it was copied aside as "_qs + copy
                + u" and left in place until the next save."_qs },
        { ResolvedAppLanguage::simplifiedChinese,
            u"无法读取 "_qs + f.bindingsFile() + u"，已将其复制一份为 "_qs + copy
                + u"，原文件保留到下次保存。"_qs },
    };
    // One environment is asked under both languages, so the notice has to be worded when it is
    // asked for and not once at load time.
    for (const auto& [language, notice] : cases) {
        L10n::setCurrent(language);
        // A missing notice becomes an empty string and fails the comparison, instead of reading an
        // empty optional.
        EXPECT_EQ(
            environment->bindings().loadNotice().value_or(QString()).toStdString(), notice.toStdString());
    }
    // The language is set for the whole process, so it is put back for the tests that run after
    // this one.
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(fileContents(f.bindingsFile()), userBytes);
    EXPECT_EQ(fileContents(copy), userBytes);
}

TEST(AppEnvironment, ADuplicateKeyEditIsRefusedWithItsMessageAndLeavesTheFileUntouched)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    // Startup has already written the seeds, so there is a file to compare against.
    const QByteArray before = fileContents(f.bindingsFile());
    // An old time stamp, so that any rewrite, however quick, shows.
    const QDateTime modifiedBefore(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    {
        QFile file(f.bindingsFile());
        // ReadWrite does not truncate the file, as WriteOnly would. The inner scope closes it
        // before the edit runs.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modifiedBefore, QFileDevice::FileModificationTime));
    }
    const QList<ActionBinding> adopted = environment->bindings().bindings();
    QList<ActionBinding> edited = adopted;
    // The collision needs two bindings, the first of them with a direct key.
    ASSERT_GE(edited.size(), 2);
    ASSERT_TRUE(edited[0].directKey.has_value());
    // If the first key is "a", the second becomes "A". The refusal shows that keys are compared
    // without regard to case.
    edited[1].directKey = edited[0].directKey->toUpper(); // one key held twice, in another case
    const QString expected = QStringLiteral("Direct key '%1' is assigned to multiple bindings: %2, %3")
                                 .arg(*edited[0].directKey, edited[0].id, edited[1].id);

    const BindingsWiring::EditedBindingsOutcome outcome = environment->bindings().applyEditedBindings(edited);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.error, expected);
    EXPECT_EQ(environment->services().panel().statusMessage(), expected);
    // The whole log is compared, so the refusal must be logged once and startup must have logged
    // nothing.
    EXPECT_EQ(f.logged, QStringList { QStringLiteral("Quorvel: failed to save bindings: ") + expected });
    EXPECT_EQ(fileContents(f.bindingsFile()), before);
    // Writing the same bytes again would pass the content check above; only the time stamp reveals
    // it.
    EXPECT_EQ(QFileInfo(f.bindingsFile()).lastModified(), modifiedBefore);
    EXPECT_EQ(environment->bindings().bindings(), adopted);
}

TEST(AppEnvironment, AnEditThatCannotBeWrittenIsReportedAndNotAdopted)
{
    EnvironmentFixture f;
    f.writeBindings("not a folder");
    // No bindings.json can be created beneath a regular file, so the save has to fail although the
    // edit itself is valid.
    const auto environment = f.make(f.bindingsFile()); // a file where the folder should be
    const QList<ActionBinding> adopted = environment->bindings().bindings();
    QList<ActionBinding> edited = adopted;
    edited.removeLast();

    const BindingsWiring::EditedBindingsOutcome outcome = environment->bindings().applyEditedBindings(edited);
    EXPECT_FALSE(outcome);
    // Only the presence of a reason is checked; its wording is left open, but the status line must
    // repeat it exactly.
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(environment->services().panel().statusMessage(), outcome.error);
    // The shorter list must not stay in memory when it did not reach the disk, or the two would
    // differ until the next start.
    EXPECT_EQ(environment->bindings().bindings(), adopted);
    EXPECT_EQ(fileContents(f.bindingsFile()), QByteArray("not a folder"));
}

TEST(AppEnvironment, AnAcceptedEditIsSavedAdoptedAndNamesTheRefusedGlobalKeys)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    QStringList registered;
    // Stands in for the system's key registration: it takes the keys wanted and returns those
    // refused, here the first one. The empty check matters because first() must not be called on
    // an empty list.
    environment->bindings().setGlobalTriggerRegistrar([&](const QStringList& keys) {
        registered = keys;
        return keys.isEmpty() ? QStringList() : QStringList { keys.first() };
    });
    QList<ActionBinding> edited = environment->bindings().bindings();
    ActionBinding added;
    added.id = QStringLiteral("user-q-1");
    added.title = QStringLiteral("Docs");
    added.kind = ActionBindingKind::url;
    added.target = QStringLiteral("https://example.org/docs");
    added.directKey = QStringLiteral("q");
    // Makes "q" one of the keys handed to the registrar; a direct key alone is not what this test
    // looks for there.
    added.globalTrigger = true;
    edited.append(added);

    const BindingsWiring::EditedBindingsOutcome outcome = environment->bindings().applyEditedBindings(edited);
    // A refused global key does not fail the edit: the outcome is still a success and lists the
    // key separately.
    ASSERT_TRUE(outcome) << outcome.error.toStdString();
    EXPECT_TRUE(registered.contains(QStringLiteral("q")));
    // `registered` holds the keys of the latest call, so its first entry is the one the registrar
    // refused for this edit.
    EXPECT_EQ(outcome.unavailableGlobalKeys, QStringList { registered.first() });
    EXPECT_EQ(environment->bindings().unavailableGlobalTriggerKeys(), QSet<QString> { registered.first() });
    EXPECT_EQ(
        environment->bindings().bindingTriggerResolver().bindingForDirectKey(QStringLiteral("q"))->title,
        added.title);
    // The saved JSON escapes slashes, so the file holds https:\/\/example.org\/docs. Searching for
    // the plain address would find nothing.
    EXPECT_TRUE(fileContents(f.bindingsFile()).contains("https:\\/\\/example.org\\/docs"));
}

TEST(AppEnvironment, AnEditAfterAHandEditKeepsTheEditedFileBesideAndSaysSo)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    QByteArray handEdited = fileContents(f.bindingsFile());
    // The pattern depends on the saved layout, with a space on each side of the colon.
    const qsizetype title = handEdited.indexOf("\"title\" : \"");
    ASSERT_GE(title, 0);
    // The pattern is 11 characters long, so the text lands just after the opening quote: "title" :
    // "Docs" would become "title" : "My Docs". The file stays valid JSON and differs only as a
    // hand edit would.
    handEdited.insert(title + 11, "My ");
    f.writeBindings(handEdited);

    // These bindings come from memory and lack the "My " now on disk, so saving them would lose
    // the hand edit if no copy were kept.
    QList<ActionBinding> edited = environment->bindings().bindings();
    edited.removeLast();
    const BindingsWiring::EditedBindingsOutcome outcome = environment->bindings().applyEditedBindings(edited);
    ASSERT_TRUE(outcome) << outcome.error.toStdString();
    ASSERT_TRUE(outcome.editedElsewhereCopy);
    // The path in the outcome must lead to the only backup in the folder, so no second copy is
    // made along the way.
    EXPECT_EQ(f.backups(), QStringList { QFileInfo(*outcome.editedElsewhereCopy).fileName() });
    EXPECT_EQ(fileContents(*outcome.editedElsewhereCopy), handEdited);
    EXPECT_EQ(environment->services().panel().statusMessage(),
        L10n::tr(
            L10nKey::bindingsEditedElsewhereKeptFormat, QFileInfo(*outcome.editedElsewhereCopy).fileName()));
    EXPECT_EQ(environment->bindings().bindings().size(), edited.size());

    // The file is now as this edit left it: the next one keeps nothing more.
    edited.removeLast();
    // Edits without touching the file in between. The first edit must therefore have updated what
    // the environment remembers of the file, or its own save would look like an edit made
    // elsewhere.
    const BindingsWiring::EditedBindingsOutcome next = environment->bindings().applyEditedBindings(edited);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next.editedElsewhereCopy);
    EXPECT_EQ(f.backups().size(), 1);
}

TEST(AppEnvironment, AnUnusableDataFolderFallsBackToTheSeedsAndTheTemporaryFolder)
{
    EnvironmentFixture f;
    f.writeBindings("not a folder");
    // The same obstacle as in the failed save above, looked at from the loading side: the
    // environment is still built and has usable bindings.
    const auto environment = f.make(f.bindingsFile()); // a file where the folder should be
    EXPECT_TRUE(environment->bindings().usedSeedFallback());
    EXPECT_EQ(environment->bindings().bindings(), BindingStore::seedBindings());
    EXPECT_TRUE(environment->bindings().startupMessages().constLast().startsWith(
        QStringLiteral("Using seed bindings. ")));
}

TEST(AppEnvironment, FailedGlobalKeysAreKeptNormalised)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    // Refuses every key, so the list of failures must equal the full list of global keys, in the
    // same order.
    environment->bindings().setGlobalTriggerRegistrar([](const QStringList& keys) { return keys; });
    const QStringList failed
        = environment->bindings().installTriggerResolver(environment->bindings().bindingTriggerResolver());
    EXPECT_EQ(failed, environment->bindings().bindingTriggerResolver().globalDirectTriggerKeys());
    // The new failures replace those from the installation. " X " is trimmed and lowercased to
    // "x", and "not a key" is dropped because it is no valid key.
    environment->bindings().setGlobalTriggerRegistrationFailures(
        { QStringLiteral(" X "), QStringLiteral("not a key") });
    EXPECT_EQ(environment->bindings().unavailableGlobalTriggerKeys(), QSet<QString> { QStringLiteral("x") });
}

TEST(AppEnvironment, ClipboardPollingFollowsTheLaunchPolicyAndTheHistoryModule)
{
    // `polling` is the expected result for both isPolling() and isEnabled(); `name` identifies the
    // row when a check fails.
    struct Case {
        const char* name;
        bool noNetworkSmoke;
        bool moduleOn;
        bool polling;
    };
    const Case cases[] = {
        { "allowed and on", false, true, true },
        { "module off", false, false, false },
        { "smoke run, whatever the module says", true, true, false },
    };
    // Each row gets a new fixture, destroyed at the end of the pass, so neither settings nor the
    // log sink carry over to the next row.
    for (const Case& c : cases) {
        EnvironmentFixture f;
        // The modules listed in a FeatureModuleState are the ones switched off, so a default state
        // leaves the history on. This is set before make(), to test the decision taken at startup.
        if (!c.moduleOn)
            f.settings.setFeatureModuleState(FeatureModuleState({ FeatureModuleID::clipboardHistory }));
        QProcessEnvironment environment;
        if (c.noNetworkSmoke)
            environment.insert(QStringLiteral("QUORVEL_RUNTIME_NO_NETWORK_SMOKE"), QStringLiteral("1"));
        const auto appEnvironment = f.make(f.root.path(), environment);
        EXPECT_EQ(appEnvironment->clipboard().monitor().isPolling(), c.polling) << c.name;
        EXPECT_EQ(appEnvironment->clipboard().monitor().isEnabled(), c.polling) << c.name;
    }
}

TEST(AppEnvironment, SwitchingTheHistoryModuleStopsAndRestartsPolling)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    ASSERT_TRUE(environment->clipboard().monitor().isPolling());
    // No event loop runs between the change and the checks, so the monitor has to follow the
    // settings within this call.
    f.settings.setFeatureModuleState(FeatureModuleState({ FeatureModuleID::clipboardHistory }));
    EXPECT_FALSE(environment->clipboard().monitor().isPolling());
    EXPECT_FALSE(environment->clipboard().monitor().isEnabled());
    f.settings.setFeatureModuleState(FeatureModuleState());
    EXPECT_TRUE(environment->clipboard().monitor().isPolling());
}

TEST(AppEnvironment, TheExpiryBadgeCountsExpiredAndDueSoonItemsFromTheDataFolder)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    EXPECT_EQ(environment->expiry().store().filePath(), f.root.filePath(QStringLiteral("expiries.json")));
    // An optional tells "no signal yet" from a count of 0, which the first start must report.
    std::optional<int> badge;
    QObject::connect(
        &environment->expiry(), &ExpiryWiring::badgeCountChanged, [&](int count) { badge = count; });
    // The lambda is called directly by the signal, so the badge is set by the time this returns.
    environment->expiry().startBadgeMonitoring();
    EXPECT_EQ(badge, 0);

    // One base time for all three items keeps their distances in days exact relative to each
    // other.
    const QDateTime now = QDateTime::currentDateTime();
    const auto item = [&](const char* id, qint64 days) {
        TrackedExpiry expiry;
        expiry.id = QLatin1StringView(id);
        expiry.name = expiry.id;
        expiry.expiryDate = now.addDays(days);
        return expiry;
    };
    // Expired, due within the seven days, and far away.
    environment->expiry().store().save({ item("gone", -3), item("soon", 2), item("later", 40) });
    environment->expiry().startBadgeMonitoring(); // a second start refreshes at once, like the tick
    // "gone" at -3 days and "soon" at 2 days count; "later" at 40 days lies beyond the seven and
    // does not: 2 of 3.
    EXPECT_EQ(badge, 2);
}

TEST(AppEnvironment, StatisticsAreNotSampledWhileNothingShowsThem)
{
    EnvironmentFixture f;
    // The tile is switched on before startup, so the setting alone must not be enough to start the
    // sampling.
    f.settings.setStatsMenuBarTile(true);
    const auto environment = f.make(f.root.path());
    EXPECT_FALSE(environment->status().systemStats().isRunning());
}

TEST(AppEnvironment, TakesOnlyApplicationWindowActionsAndReportsWhatCannotRun)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    const QString before = environment->services().panel().statusMessage();
    // False means the router did not take the action. It must then leave the status line alone, as
    // the unchanged message below shows.
    EXPECT_FALSE(
        environment->services().router().runOrReportUnavailable(QStringLiteral("ocrClipboardImage")));
    EXPECT_FALSE(environment->services().router().runOrReportUnavailable(QStringLiteral("noSuchAction")));
    EXPECT_EQ(environment->services().panel().statusMessage(), before);

    f.settings.setFeatureModuleState(FeatureModuleState({ FeatureModuleID::windowTools }));
    // True means the action was taken and answered, not that it succeeded: with its module off,
    // the window action only reports why it did not run.
    EXPECT_TRUE(environment->services().router().runOrReportUnavailable(QStringLiteral("windowLeftHalf")));
    EXPECT_EQ(environment->services().panel().statusMessage(),
        QStringLiteral("Window: Left Half: module disabled"));

    // No settings window in this build: said on the status line and in the log.
    EXPECT_TRUE(environment->services().router().runOrReportUnavailable(QStringLiteral("openSettings")));
    EXPECT_EQ(environment->services().panel().statusMessage(),
        QStringLiteral("Open Settings is not available in this build."));
    // Uses contains() because other lines may be logged during this test; only this one matters
    // here.
    EXPECT_TRUE(f.logged.contains(QStringLiteral("Quorvel: action unavailable: openSettings")));
}

TEST(AppEnvironment, RecordingBuiltInsAnswerOnTheStatusLineWhereNothingCanBeRecorded)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    AppWindowRouter& router = environment->services().router();
    // Returns the status line straight after the call, before the next action overwrites it.
    // EXPECT is used since ASSERT cannot be used in a function that returns a value.
    const auto ran = [&](const char* id) {
        EXPECT_TRUE(router.run(QString::fromLatin1(id))) << id;
        return environment->services().panel().statusMessage();
    };
    // Pause and stop come before any start, so they must answer without a recording to act on.
    EXPECT_EQ(ran("pauseScreenRecording"), QStringLiteral("No recording is in progress."));
    EXPECT_EQ(ran("stopScreenRecording"), QStringLiteral("No recording is in progress."));
    EXPECT_EQ(
        ran("startScreenRecording"), QStringLiteral("Recording failed. No recordable display was found."));
    EXPECT_EQ(ran("startRegionScreenRecording"),
        QStringLiteral("Recording failed: no display found for the selected region."));
    // Neither failed start may leave the state half way, or a later attempt would find a recording
    // seemingly in progress.
    EXPECT_EQ(environment->recording().state(), ScreenRecordingState::idle);
}

TEST(AppEnvironment, RevealingTheBindingsFileWithARevealLogWritesItsPathThereInstead)
{
    EnvironmentFixture f;
    QProcessEnvironment environment;
    // The folders logs/new do not exist yet, so the reveal has to create them before it can write.
    const QString log = f.root.filePath(QStringLiteral("logs/new/reveal.log"));
    environment.insert(QStringLiteral("QUORVEL_REVEAL_LOG"), log);
    const auto environmentWithLog = f.make(f.root.path(), environment);
    ASSERT_TRUE(environmentWithLog->bindings().revealBindingsFile());
    ASSERT_TRUE(environmentWithLog->bindings().revealBindingsFile()); // replaces, never appends
    EXPECT_EQ(fileContents(log), (f.bindingsFile() + QLatin1Char('\n')).toUtf8());
    // Masks out the read bits of group and others; nothing left means that neither can read the
    // logged path.
    EXPECT_EQ(QFileInfo(log).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
        QFileDevice::Permissions());
}

TEST(AppEnvironment, WithoutABindingsFileAnEditIsRefusedBeforeAnythingChanges)
{
    EnvironmentFixture f;
    f.writeBindings("a file where the data folder should be");
    // A file where the data folder should be: no bindings store can be made.
    const std::optional<QByteArray> dataHome
        = qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
    // The variable belongs to the whole process, so it is changed only while the environment is
    // being built. make() below names no folder of its own, which leaves the data home to decide.
    qputenv("XDG_DATA_HOME", f.bindingsFile().toUtf8());
    const auto environment = f.make(QString());
    // Restores the old value, or removes the variable if it was not set before; setting it to an
    // empty value would not be the same.
    if (dataHome)
        qputenv("XDG_DATA_HOME", *dataHome);
    else
        qunsetenv("XDG_DATA_HOME");
    bool registered = false;
    environment->bindings().setGlobalTriggerRegistrar([&](const QStringList&) {
        registered = true;
        return QStringList();
    });
    // Setting the registrar may itself have called it, so the flag is cleared to record only what
    // the edit does.
    registered = false;
    const QList<ActionBinding> adopted = environment->bindings().bindings();
    QList<ActionBinding> edited = adopted;
    edited.removeLast();

    const BindingsWiring::EditedBindingsOutcome outcome = environment->bindings().applyEditedBindings(edited);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.error, QStringLiteral("Bindings file is not available in this run context."));
    EXPECT_EQ(environment->services().panel().statusMessage(), outcome.error);
    // The refusal must come before the key registration, or the system would hold keys for
    // bindings that were never adopted.
    EXPECT_FALSE(registered);
    EXPECT_EQ(environment->bindings().bindings(), adopted);
}
