/*
 * Builds a home folder step by step and checks which folder RecordingSaveFolder picks: the asked
 * one, then the desktop, then the videos folder, then home, passing over those that do not exist.
 */
#include "core/recording/RecordingSaveFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

TEST(RecordingSaveFolder, FallsBackToTheUsersOwnFoldersNeverTheTemporaryOne)
{
    QTemporaryDir home;
    const QString videos = QDir(home.path()).filePath("Videos");
    const QString desktop = QDir(home.path()).filePath("Desktop");
    const QString missing = QDir(home.path()).filePath("missing");

    EXPECT_EQ(RecordingSaveFolder::choose(std::nullopt, missing, missing, home.path()), home.path());
    ASSERT_TRUE(QDir().mkpath(videos));
    EXPECT_EQ(RecordingSaveFolder::choose(std::nullopt, missing, videos, home.path()), videos);
    ASSERT_TRUE(QDir().mkpath(desktop));
    EXPECT_EQ(RecordingSaveFolder::choose(std::nullopt, desktop, videos, home.path()), desktop);
    // The leading ~ stands for the home argument here, not the home of the user who runs the test.
    EXPECT_EQ(RecordingSaveFolder::choose(QString("~/Videos"), desktop, missing, home.path()), videos);
    EXPECT_EQ(RecordingSaveFolder::choose(missing, missing, videos, home.path()), videos);
}
