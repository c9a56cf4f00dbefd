/*
 * Runs the application delegate in this process over throwaway folders and then looks at the disk,
 * the receipt on the desktop and the panel's status line. The tests cover a data folder that
 * cannot be made, damaged data files, how long the startup message lasts, and desktop entries
 * opened through a file URL. Two helpers set the scene: one plants a shared temporary folder, the
 * other changes a variable of this process and puts it back. Files, modes and variables have to be
 * in place before the delegate is constructed, since it is expected to meet them at launch.
 */
#include "app/annotation/AnnotationWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/expiry/ExpiryWiring.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/execution/ActionExecutor.h"
#include "core/expiry/ExpiryStore.h"
#include "core/l10n/L10n.h"
#include "core/windows/PanelWindow.h"
#include "widgets/shell/LaunchedDelegate.h"
#include "x11/kit/Wait.h"

#include <QDirIterator>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

#include <sys/stat.h>

// Nothing of the user's goes to a folder other users share, a damaged data file is named to the
// user at start, and a link never starts a program the desktop would not start.
namespace {

using namespace quorvel;
using namespace x11kit;

// Makes the missing parent folders, which QFile::open() does not do. Leaving the function closes
// the file, so the bytes are written out by then.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every name under `folder` with its size and modification time, one a line.
std::string listing(const QString& folder)
{
    QStringList entries;
    // Hidden names and special files count as well. Folders are listed too, and since adding or
    // removing a name changes a folder's modification time, even a file that came and went inside
    // a subfolder shows.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    // The iterator promises no order, and two listings of an unchanged tree must compare equal.
    entries.sort();
    return entries.join(QLatin1Char('\n')).toStdString();
}

TrackedExpiry expiry()
{
    TrackedExpiry item;
    item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    item.name = QStringLiteral("Passport");
    item.expiryDate = QDateTime::currentDateTimeUtc().addDays(40);
    return item;
}

// What this process itself reads, not the environment handed to the delegate.
struct ScopedVariable {
    const char* name;
    // Keeps a variable that was unset apart from one that was set but empty, so that each is
    // restored as it was.
    std::optional<QByteArray> previous;
    ScopedVariable(const char* variable, const QString& value)
        : name(variable)
        , previous(qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt)
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedVariable()
    {
        if (previous)
            qputenv(name, *previous);
        else
            qunsetenv(name);
    }
};

// The shared temporary folder as another user leaves it: open to all, with a library planted.
struct SharedTemporaryFolder {
    // Each member is built from the one before, so the order of these declarations has to stay.
    QTemporaryDir root;
    QString path = root.filePath(QStringLiteral("tmp"));
    QString planted = path + QStringLiteral("/annotation-library");
    QString plantedImage = planted + QStringLiteral("/0C2D8AF4-2D6C-4C4E-9E0B-6A8D3B1F0E55.png");

    SharedTemporaryFolder()
    {
        // The index is valid but lists nothing, so the image beside it belongs to no entry. Code
        // that adopted this library and tidied up unlisted files would delete it, which the test's
        // last check would show.
        writeFile(planted + QStringLiteral("/index.json"), "[]");
        writeFile(plantedImage, "not ours");
        // An explicit chmod is not narrowed by the umask, as the mode of a newly made folder is.
        for (const QString& folder : { path, planted })
            ::chmod(QFile::encodeName(folder).constData(), 0777);
    }
};

TEST(DataSafety, WithoutADataFolderNothingGoesToTheSharedTemporaryFolder)
{
    struct Case {
        const char* name;
        bool privateFoldersTaken;
    };
    for (const Case& row : { Case { "a private folder of the user", false },
             Case { "no private folder: kept in memory", true } }) {
        SharedTemporaryFolder shared;
        QTemporaryDir root;
        // Set only after both temporary folders exist: QTemporaryDir follows TMPDIR as well, and
        // `root` would otherwise land inside the shared folder, where everything written to it
        // would change the listing.
        const ScopedVariable temporary("TMPDIR", shared.path);
        // A file where the data folder should be: no bindings store.
        writeFile(root.filePath(QStringLiteral("data/Quorvel")), "a file");
        const QString runtime = root.filePath(QStringLiteral("run"));
        const QString cache = root.filePath(QStringLiteral("cache"));
        QDir().mkpath(runtime);
        QDir().mkpath(cache);
        if (row.privateFoldersTaken) {
            for (const QString& folder : { runtime, cache }) {
                QDir().mkpath(folder + QStringLiteral("/ombril-temporary"));
                ::chmod(QFile::encodeName(folder + QStringLiteral("/ombril-temporary")).constData(), 0777);
            }
        }
        const std::string before = listing(shared.path);
        const std::string privateBefore = listing(root.path());

        // Given both to this process and to the delegate's environment, so that a read through
        // either meets the file that is in the way.
        const ScopedVariable data("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        // Present but empty: the data folder store is tried, and this stays a test run.
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), QString());
        {
            // The delegate ends with this block, before the shared folder is listed, so what it
            // writes while closing is checked too.
            LaunchedDelegate launched(environment);
            AppEnvironment& app = *launched.delegate->environment();
            ASSERT_FALSE(app.services().hasDataFolder()) << row.name;
            app.expiry().store().save({ expiry() });
            EXPECT_EQ(app.expiry().store().load().size(), 1) << row.name;
            const AnnotationLibraryEntry entry = app.annotation().library().save(std::nullopt, "png", 1, 1,
                { AnnotationSize::make(1, 1), {} }, AnnotationLibraryEntry::Source::imported);
            EXPECT_EQ(app.annotation().library().imageData(entry.id), "png") << row.name;

            const QString folder = runtime + QStringLiteral("/ombril-temporary");
            if (row.privateFoldersTaken) {
                // Nothing under `root` may have changed although both items could be read back
                // above, so they were held in memory.
                EXPECT_EQ(listing(root.path()), privateBefore) << row.name;
            } else {
                EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/expiries.json"))) << row.name;
                EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/annotation-library/index.json")))
                    << row.name;
            }
        }
        EXPECT_EQ(listing(shared.path), before) << row.name;
        EXPECT_TRUE(QFileInfo::exists(shared.plantedImage)) << row.name;
    }
}

// The receipt on the desktop; empty while none shows.
QString shownReceipt()
{
    const FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    return receipt.isVisible() ? receipt.message() : QString();
}

// In the receipt and on the panel's status line, until the panel has been seen, with the file's
// name and its copy's whole.
TEST(DataSafety, ADamagedDataFileIsNamedOnceAtStartWithItsCopy)
{
    struct Case {
        const char* file;
        const char* copyPrefix;
        // Each text breaks off inside a quoted string, the first in a value and the others in a
        // key, so string, object and array all stay open and parsing must fail.
        QByteArray truncated;
    };
    const Case cases[] = {
        { "bindings.json", "bindings-backup-", R"([{"id":"one","title":"Fi)" },
        { "expiries.json", "expiries-corrupt-", R"([{"name":"Passport","expiryD)" },
        { "clipboard-history.json", "clipboard-history-corrupt-", R"([{"id":"P","kind":"text","conte)" },
    };
    for (const Case& row : cases) {
        QTemporaryDir bindings;
        const QString path = bindings.filePath(QLatin1String(row.file));
        writeFile(path, row.truncated);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindings.path());
        LaunchedDelegate launched(environment);
        PanelWindow& panel = launched.delegate->environment()->services().panel();

        const QString name = QLatin1String(row.file);
        ASSERT_TRUE(waitFor([&] { return shownReceipt().contains(name); }))
            << row.file << ": " << shownReceipt().toStdString();
        const QString message = shownReceipt();
        // The copy's name does not add to the count: one that begins with "bindings-backup-" has
        // no ".json" right after "bindings", so "bindings.json" is not found in it.
        EXPECT_EQ(message.count(name), 1) << message.toStdString();
        const QStringList copies
            = QDir(bindings.path())
                  .entryList({ QLatin1String(row.copyPrefix) + QLatin1Char('*') }, QDir::Files);
        // One launch makes exactly one copy. The assertion also guards constFirst(), which needs a
        // list that is not empty.
        ASSERT_EQ(copies.size(), 1) << row.file;
        const QString& copy = copies.constFirst();
        EXPECT_TRUE(message.contains(copy)) << message.toStdString();
        EXPECT_TRUE(panel.statusMessage().contains(name) && panel.statusMessage().contains(copy))
            << panel.statusMessage().toStdString();
        // Showing the panel must not replace the message, since this is when the user first gets
        // to read it there.
        panel.showPanel();
        EXPECT_TRUE(panel.statusMessage().contains(name) && panel.statusMessage().contains(copy))
            << panel.statusMessage().toStdString();
        panel.dismissPanel();
        // The damaged file stays where it was for the user to mend.
        EXPECT_TRUE(QFileInfo::exists(path)) << row.file;
    }
}

TEST(DataSafety, ThePanelsFirstShowAfterASeedBindingsLaunchKeepsTheStartupMessage)
{
    QTemporaryDir bindings;
    writeFile(bindings.filePath(QStringLiteral("bindings.json")), "[{");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindings.path());
    LaunchedDelegate launched(environment);
    PanelWindow& panel = launched.delegate->environment()->services().panel();
    const QString startup = QStringLiteral("Ready. Using seed bindings. ");

    ASSERT_TRUE(waitFor([&] { return panel.statusMessage().startsWith(startup); }))
        << panel.statusMessage().toStdString();
    panel.showPanel();
    EXPECT_TRUE(panel.statusMessage().startsWith(startup)) << panel.statusMessage().toStdString();
    panel.dismissPanel();
    // Only the first show: later ones give the hint again.
    panel.showPanel();
    EXPECT_EQ(panel.statusMessage(), L10n::tr(L10nKey::panelHint));
    panel.dismissPanel();
}

TEST(DataSafety, AWebAddressToADesktopEntryStartsItOnlyWhereTheDesktopWould)
{
    struct Case {
        const char* name;
        const char* folder;
        bool executable;
        bool runs;
    };
    for (const Case& row : { Case { "an ordinary file: shown, never run", "docs", false, false },
             Case { "marked executable: run, as the desktop would", "docs", true, true },
             Case { "installed: run, as the desktop would", "share/applications", false, true } }) {
        QTemporaryDir root;
        // Makes `share` the user's data folder, so share/applications is where installed entries
        // live, while `docs` is an ordinary folder outside it.
        const ScopedVariable data("XDG_DATA_HOME", root.filePath(QStringLiteral("share")));
        const QString marker = root.filePath(QStringLiteral("ran"));
        const QString entry = root.filePath(QLatin1String(row.folder) + QStringLiteral("/Docs.desktop"));
        // Running the entry leaves a file behind, the one sign of a start that the test relies on;
        // the outcome given to the callback is ignored.
        writeFile(entry,
            "[Desktop Entry]\nType=Application\nName=Docs\nExec=touch " + QFile::encodeName(marker) + "\n");
        if (row.executable)
            ::chmod(QFile::encodeName(entry).constData(), 0700);
        LaunchedDelegate launched;
        ActionExecutor* executor = launched.delegate->environment()->services().executor();
        ASSERT_NE(executor, nullptr);
        ActionBinding binding;
        binding.id = QStringLiteral("docs");
        binding.title = QStringLiteral("Docs");
        binding.kind = ActionBindingKind::url;
        binding.target = QUrl::fromLocalFile(entry).toString();
        executor->execute(binding, {}, [](const ActionOutcome&) {});

        // A start may show some time after execute() returns, so the first case stops as soon as
        // the marker appears, while the second has to watch for the whole period: a single look
        // would pass too early.
        if (row.runs)
            EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(marker); })) << row.name;
        else
            EXPECT_TRUE(holdsFor([&] { return !QFileInfo::exists(marker); }, 1500)) << row.name;
    }
}

} // namespace
