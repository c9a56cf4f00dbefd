/*
 * Checks that file dialogs remember a folder per kind, using a temporary folder that is deleted
 * near the end to see the fallback.
 */
#include "app/views/FileDialogFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using FileDialogFolder::Kind;

TEST(FileDialogFolder, ADialogOpensWhereItsKindWasLastChosenUntilThatFolderIsGone)
{
    auto folder = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folder->isValid());
    const QString path = folder->path();

    QFileDialog save;
    FileDialogFolder::place(save, Kind::documents);
    // Stands for the user accepting the dialog. The file need not exist, since its folder is what
    // gets remembered.
    emit save.filesSelected({ QDir(path).filePath(QStringLiteral("not yet written.md")) });
    EXPECT_EQ(FileDialogFolder::start(Kind::documents), path);
    EXPECT_NE(FileDialogFolder::start(Kind::pictures), path);

    // A chosen folder is remembered as itself, not as its parent.
    FileDialogFolder::remember(Kind::pictures, path);
    QFileDialog open;
    FileDialogFolder::place(open, Kind::pictures);
    EXPECT_EQ(open.directory().absolutePath(), path);

    // Deletes the folder from disk, after which documents fall back to the home folder.
    folder.reset();
    EXPECT_EQ(FileDialogFolder::start(Kind::documents), QDir::homePath());
    EXPECT_NE(FileDialogFolder::start(Kind::pictures), path);
}
