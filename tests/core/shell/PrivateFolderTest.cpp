/*
 * Checks how a folder for private files is accepted or refused, against real folders in a
 * temporary root. A missing folder is made with mode 0700; an existing path is used if it is a
 * real folder, belongs to this user and is closed to others. The search for a temporary folder
 * builds on the same idea: it tries the runtime location, then the cache, and gives nothing when
 * both are refused.
 */
#include "core/shell/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;

TEST(PrivateFolder, OnlyAFolderOfThisUserClosedToOthersIsUsed)
{
    // A row puts something at the path through prepare, then names the state that ensure must
    // report for it.
    struct Case {
        const char* name;
        std::function<void(const QString& path)> prepare;
        PrivateFolder::State state;
    };
    // mkdir filters its mode through the process umask, so the open cases set the mode again with
    // chmod. Without that, a umask of 077 would turn 0750 into 0700 and the folder would count as
    // ours.
    const Case cases[] = {
        { "missing: made owner-only", [](const QString&) {}, PrivateFolder::State::ours },
        { "already ours", [](const QString& path) { ::mkdir(QFile::encodeName(path), 0700); },
            PrivateFolder::State::ours },
        { "open to the group",
            [](const QString& path) {
                ::mkdir(QFile::encodeName(path), 0750);
                ::chmod(QFile::encodeName(path), 0750);
            },
            PrivateFolder::State::openToOthers },
        { "open to everyone",
            [](const QString& path) {
                ::mkdir(QFile::encodeName(path), 0777);
                ::chmod(QFile::encodeName(path), 0777);
            },
            PrivateFolder::State::openToOthers },
        { "a file in its place",
            [](const QString& path) {
                // Opening for writing creates the file, and the destructor closes it at the end of
                // the lambda.
                QFile file(path);
                (void)file.open(QIODevice::WriteOnly);
            },
            PrivateFolder::State::notAFolder },
        { "a link to a folder of ours",
            [](const QString& path) {
                // The target is a folder that would pass by itself, owned by this user with mode
                // 0700, so the refusal can come from nothing but the link.
                QDir().mkpath(path + QStringLiteral("-target"));
                ::chmod(QFile::encodeName(path + QStringLiteral("-target")), 0700);
                QFile::link(path + QStringLiteral("-target"), path);
            },
            PrivateFolder::State::notAFolder },
    };
    for (const Case& row : cases) {
        // A new root for each row keeps what one prepare left behind out of the next.
        QTemporaryDir root;
        const QString path = root.filePath(QStringLiteral("ombril-runtime"));
        row.prepare(path);
        EXPECT_EQ(PrivateFolder::ensure(path), row.state) << row.name;
        if (row.state == PrivateFolder::State::ours) {
            // lstat looks at the path itself and would not follow a link. The mask 0777 drops the
            // file type bits, leaving the permissions to compare with 0700.
            struct stat status = {};
            ASSERT_EQ(::lstat(QFile::encodeName(path), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u) << row.name;
        }
    }
}

TEST(PrivateFolder, AFolderAnotherUserMadeFirstIsRefused)
{
    // Giving a folder away with chown needs the superuser, so an ordinary run skips this test
    // instead of failing it.
    if (::getuid() != 0)
        GTEST_SKIP() << "only the superuser can give a folder to another user here";
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("ombril-runtime"));
    // Mode 0700 rules out openToOthers, which leaves the owner as the one reason for refusal.
    ASSERT_EQ(::mkdir(QFile::encodeName(path), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path), 65534, 65534), 0);
    EXPECT_EQ(PrivateFolder::ensure(path), PrivateFolder::State::ownedByAnother);
}

TEST(PrivateFolder, TheTemporaryFolderIsTheFirstPrivateOneOfTheUser)
{
    enum class Expect { runtime, cache, none };
    // withRuntime decides whether the runtime variable is set at all; the block flags plant an
    // unusable folder under the name the search would use.
    struct Case {
        const char* name;
        bool withRuntime;
        bool blockRuntime;
        bool blockCache;
        Expect expect;
    };
    const Case cases[] = {
        { "the runtime folder first", true, false, false, Expect::runtime },
        { "no runtime folder: the cache", false, false, false, Expect::cache },
        { "a file in the runtime name: the cache", true, true, false, Expect::cache },
        { "both taken: nothing, kept in memory", true, true, true, Expect::none },
    };
    for (const Case& row : cases) {
        QTemporaryDir root;
        const QString runtime = root.filePath(QStringLiteral("run"));
        const QString cache = root.filePath(QStringLiteral("cache"));
        // Both parent folders exist in every row, even where the variable for the runtime one
        // stays unset, so the choice rests on the environment and the planted folders.
        QDir().mkpath(runtime);
        QDir().mkpath(cache);
        const auto block = [](const QString& path) {
            // Open to everyone, as a folder another user planted would be.
            ::mkdir(QFile::encodeName(path), 0777);
            ::chmod(QFile::encodeName(path), 0777);
        };
        if (row.blockRuntime)
            block(runtime + QStringLiteral("/ombril-temporary"));
        if (row.blockCache)
            block(cache + QStringLiteral("/ombril-temporary"));
        // Built by hand and not taken from the process, so the XDG variables of the machine
        // running the test have no influence.
        QProcessEnvironment environment;
        if (row.withRuntime)
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);

        // An empty result is a valid answer here: with both names taken the caller gets no folder,
        // not an unsafe one.
        const std::optional<QString> folder = PrivateFolder::temporaryFolder(environment);
        switch (row.expect) {
        case Expect::runtime:
            EXPECT_EQ(folder, runtime + QStringLiteral("/ombril-temporary")) << row.name;
            break;
        case Expect::cache:
            EXPECT_EQ(folder, cache + QStringLiteral("/ombril-temporary")) << row.name;
            break;
        case Expect::none:
            EXPECT_EQ(folder, std::nullopt) << row.name;
            break;
        }
        // Reused across runs: a second start finds the same folder.
        EXPECT_EQ(PrivateFolder::temporaryFolder(environment), folder) << row.name;
    }
}
