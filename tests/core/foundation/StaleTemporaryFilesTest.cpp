/*
 * Checks which file names count as leftovers of an interrupted atomic write, and that a cleanup
 * deletes only the old ones. The first test works on names alone; the second fills a temporary
 * folder with files of set ages and compares both the returned names and what is left on disk.
 */
#include "core/foundation/StaleTemporaryFiles.h"

#include "core/foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

// A name counts when it ends in ".tmp-" followed by a short run of lower-case letters or digits.
// One character is enough; none, fourteen, upper case or a further extension such as ".bak" rule
// it out.
TEST(StaleTemporaryFiles, OnlyAtomicFileTemporaryNamesCount)
{
    const struct {
        const char* name;
        bool temporary;
    } rows[] = {
        { "bindings.json.tmp-3k9x0q1z", true },
        { "preferences.json.tmp-0", true },
        { "bindings.json", false },
        { "bindings.json.tmp-", false },
        { "notes.tmp-ABC", false },
        { "bindings.json.tmp-12345678901234", false },
        { "bindings.json.tmp-abc.bak", false },
        { "bindings-backup-2026.json", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ(StaleTemporaryFiles::isTemporaryName(QString::fromLatin1(row.name)), row.temporary)
            << row.name;
}

TEST(StaleTemporaryFiles, RemovesOnlyOldTemporaryFilesOfTheFolder)
{
    QTemporaryDir folder;
    // A failed ASSERT leaves only this lambda, not the test that calls it.
    const auto touch = [&](const QString& name, const QDateTime& modified) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush(); // written before the time is set, or closing would touch it again
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    touch(QStringLiteral("bindings.json.tmp-abc"), now.addSecs(-600));
    touch(QStringLiteral("bindings.json"), now.addSecs(-600));
    touch(QStringLiteral("someone-else.txt.tmp"), now.addSecs(-600));
    touch(QStringLiteral("preferences.json.tmp-zz"), now); // may be another instance writing now
    QDir(folder.path()).mkdir(QStringLiteral("folder.tmp-1"));

    // The limit is 60 s before now: the file aged 600 s is past it, the one dated now is not.
    EXPECT_EQ(StaleTemporaryFiles::remove(folder.path(), now.addSecs(-60)),
        QStringList { QStringLiteral("bindings.json.tmp-abc") });
    // Five entries were made and one removed, so four remain, the folder among them.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);
    EXPECT_TRUE(StaleTemporaryFiles::remove(folder.filePath(QStringLiteral("missing")), now).isEmpty());
}
