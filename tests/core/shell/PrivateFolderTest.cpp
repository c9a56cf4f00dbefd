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
    struct Case {
        const char* name;
        std::function<void(const QString& path)> prepare;
        PrivateFolder::State state;
    };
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
                QFile file(path);
                (void)file.open(QIODevice::WriteOnly);
            },
            PrivateFolder::State::notAFolder },
        { "a link to a folder of ours",
            [](const QString& path) {
                QDir().mkpath(path + QStringLiteral("-target"));
                ::chmod(QFile::encodeName(path + QStringLiteral("-target")), 0700);
                QFile::link(path + QStringLiteral("-target"), path);
            },
            PrivateFolder::State::notAFolder },
    };
    for (const Case& row : cases) {
        QTemporaryDir root;
        const QString path = root.filePath(QStringLiteral("ombril-runtime"));
        row.prepare(path);
        EXPECT_EQ(PrivateFolder::ensure(path), row.state) << row.name;
        if (row.state == PrivateFolder::State::ours) {
            struct stat status = {};
            ASSERT_EQ(::lstat(QFile::encodeName(path), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u) << row.name;
        }
    }
}

TEST(PrivateFolder, AFolderAnotherUserMadeFirstIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only the superuser can give a folder to another user here";
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("ombril-runtime"));
    ASSERT_EQ(::mkdir(QFile::encodeName(path), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path), 65534, 65534), 0);
    EXPECT_EQ(PrivateFolder::ensure(path), PrivateFolder::State::ownedByAnother);
}
