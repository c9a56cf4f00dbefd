#include "app/bindings/BindingsWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/PlatformServices.h"
#include "app/panel/PanelWindowController.h"
#include "app/panel/PanelWiring.h"
#include "core/bindings/BindingStore.h"
#include "core/settings/SettingsModel.h"
#include "support/FileContents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// A bindings file its owner cannot read (mode 000): the app starts on the seeds, and the first
// edit handed from the panel must not replace the user's file, since no backup of it can be made.
// Root reads any file, so the app runs as an ordinary user: as root the test runs itself again
// as "nobody" through setpriv.
using namespace quorvel;

namespace {

constexpr const char* folderVariable = "QUORVEL_TEST_UNREADABLE_BINDINGS_DIR";
constexpr uid_t nobody = 65534;

QList<ActionBinding> usersBindings()
{
    QList<ActionBinding> bindings = BindingStore::seedBindings();
    ActionBinding custom;
    custom.id = QStringLiteral("my-notes");
    custom.title = QStringLiteral("Notes");
    custom.kind = ActionBindingKind::folder;
    custom.target = QStringLiteral("~/notes");
    custom.directKey = QStringLiteral("n");
    bindings.append(custom);
    return bindings;
}

int modeOf(const QString& path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

// The app as it composes itself, on the user's folder, and one edit from its panel.
void editAsOwner(const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("bindings.json"));
    ASSERT_EQ(modeOf(file), 0);
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), folder);
    SettingsModel settings(std::make_shared<PreferenceStore>(), variables);
    PlatformServices platform(variables);
    AppEnvironment environment(settings, variables, platform);
    ASSERT_TRUE(environment.bindings().usedSeedFallback());

    PanelWindowController& panel = *environment.panel().controller();
    QList<ActionBinding> edited = BindingStore::seedBindings();
    edited.first().title = QStringLiteral("Edited");
    panel.applyBindings(edited, true);
    EXPECT_TRUE(panel.statusMessage().contains(QStringLiteral("could not be backed up")))
        << panel.statusMessage().toStdString();
    // Not adopted either: what is in effect is what the file would hold.
    EXPECT_TRUE(environment.bindings().bindings() == BindingStore::seedBindings());
}

} // namespace

TEST(UnreadableBindings, AnEditAfterStartingOnTheSeedsNeverReplacesTheUsersFile)
{
    if (const QString folder = qEnvironmentVariable(folderVariable); !folder.isEmpty()) {
        editAsOwner(folder);
        return;
    }
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("bindings"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("bindings.json"));
    const QByteArray usersBytes = ActionBindingList::prettyJson(usersBindings());
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(usersBytes);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);

    if (::geteuid() != 0) {
        editAsOwner(folder);
    } else {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "running as root without setpriv: no ordinary owner to run the app as";
        for (const QString& path : { root.path(), folder, file })
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(folderVariable), folder);
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        // The session bus belongs to root; the app does without it.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QProcess owner;
        owner.setProcessEnvironment(environment);
        owner.setProcessChannelMode(QProcess::MergedChannels);
        owner.start(setpriv,
            { QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
                QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                QStringLiteral("--gtest_filter=UnreadableBindings.*") });
        ASSERT_TRUE(owner.waitForFinished(120000));
        const QByteArray output = owner.readAll();
        ASSERT_EQ(owner.exitCode(), 0) << output.constData();
        ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    }

    // The user's nine bindings are where they were, as they were.
    EXPECT_EQ(modeOf(file), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(fileContents(file), usersBytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("bindings.json") });
}
