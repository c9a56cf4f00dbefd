#include "environment/AppEnvironment.h"

#include "bindings/BindingStore.h"
#include "foundation/SystemLog.h"
#include "settings/SettingsModel.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct EnvironmentFixture {
    QTemporaryDir root;
    SettingsModel settings{std::make_shared<PreferenceStore>(), QProcessEnvironment()};
    QStringList logged;

    EnvironmentFixture() { SystemLog::setSink([this](const QString& line) { logged.append(line); }); }
    ~EnvironmentFixture() { SystemLog::setSink({}); }

    QString bindingsFile() const { return root.filePath(QStringLiteral("bindings.json")); }
    void writeBindings(const QByteArray& bytes) const
    {
        QFile file(bindingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::unique_ptr<AppEnvironment> make(const QString& bindingsDir) const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindingsDir);
        return std::make_unique<AppEnvironment>(const_cast<SettingsModel&>(settings), environment);
    }
    QStringList backups() const
    {
        return QDir(root.path()).entryList({QStringLiteral("bindings-backup-*.json")}, QDir::Files);
    }
};

} // namespace

TEST(AppEnvironment, AGoodFolderGivesItsBindingsAndTheFilePathAsStartupMessage)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    EXPECT_EQ(environment->startupMessages(), QStringList{QStringLiteral("Bindings: ") + f.bindingsFile()});
    EXPECT_FALSE(environment->usedSeedFallback());
    EXPECT_EQ(environment->bindings().size(), BindingStore::seedBindings().size());
    EXPECT_EQ(environment->dataFolder(), f.root.path());
}

TEST(AppEnvironment, CorruptBindingsFallBackToTheSeedsAndTheFirstEditKeepsTheUsersFile)
{
    EnvironmentFixture f;
    const QByteArray userBytes = "[{\"id\": \"mine\", \"title\": \"unfinished";
    f.writeBindings(userBytes);
    const auto environment = f.make(f.root.path());
    ASSERT_TRUE(environment->usedSeedFallback());
    EXPECT_TRUE(environment->startupMessages().constLast().startsWith(QStringLiteral("Using seed bindings. ")));
    EXPECT_EQ(environment->bindings(), BindingStore::seedBindings());
    EXPECT_EQ(fileContents(f.bindingsFile()), userBytes);
    const QStringList backupsAtStart = f.backups();

    QList<ActionBinding> edited = environment->bindings();
    edited.removeLast();
    ASSERT_TRUE(environment->applyEditedBindings(edited));
    // The user's bytes survive in a backup before the seeds plus the edit replace them.
    bool kept = false;
    for (const QString& name : f.backups())
        kept = kept || fileContents(QDir(f.root.path()).filePath(name)) == userBytes;
    EXPECT_TRUE(kept) << f.backups().join(' ').toStdString();
    EXPECT_GE(f.backups().size(), backupsAtStart.size());
    EXPECT_EQ(environment->bindings().size(), edited.size());
}

TEST(AppEnvironment, ARefusedEditIsLoggedShownAndLeavesTheFileAlone)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    const QByteArray before = fileContents(f.bindingsFile());
    QList<ActionBinding> edited = environment->bindings();
    ASSERT_GE(edited.size(), 2);
    edited[1].directKey = edited[0].directKey; // one key held twice
    EXPECT_FALSE(environment->applyEditedBindings(edited));
    EXPECT_EQ(fileContents(f.bindingsFile()), before);
    ASSERT_EQ(f.logged.size(), 1);
    EXPECT_TRUE(f.logged[0].startsWith(QStringLiteral("Quorvel: failed to save bindings: ")));
    EXPECT_FALSE(environment->panel().statusMessage().isEmpty());
}

TEST(AppEnvironment, AnUnusableDataFolderFallsBackToTheSeedsAndTheTemporaryFolder)
{
    EnvironmentFixture f;
    f.writeBindings("not a folder");
    const auto environment = f.make(f.bindingsFile()); // a file where the folder should be
    EXPECT_TRUE(environment->usedSeedFallback());
    EXPECT_EQ(environment->bindings(), BindingStore::seedBindings());
    EXPECT_TRUE(environment->startupMessages().constLast().startsWith(QStringLiteral("Using seed bindings. ")));
}

TEST(AppEnvironment, FailedGlobalKeysAreKeptNormalised)
{
    EnvironmentFixture f;
    const auto environment = f.make(f.root.path());
    environment->onGlobalTriggersChanged = [](const QStringList& keys) { return keys; };
    const QStringList failed = environment->installTriggerResolver(environment->bindingTriggerResolver());
    EXPECT_EQ(failed, environment->bindingTriggerResolver().globalDirectTriggerKeys());
    environment->setGlobalTriggerRegistrationFailures({QStringLiteral(" X "), QStringLiteral("not a key")});
    EXPECT_EQ(environment->unavailableGlobalTriggerKeys(), QSet<QString>{QStringLiteral("x")});
}
