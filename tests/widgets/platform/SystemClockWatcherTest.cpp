#include "platform/dbus/SystemClockWatcher.h"
#include "support/EventWait.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

void writeZoneFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

// Zone tools point the zone link at another zone file, or write a new file over it by renaming.
TEST(SystemClockWatcher, ANewTimeZoneTellsOnceAndAnUnchangedZoneNever)
{
    QTemporaryDir folder;
    const QString berlin = folder.filePath(QStringLiteral("Berlin"));
    const QString shanghai = folder.filePath(QStringLiteral("Shanghai-zone"));
    writeZoneFile(berlin, "TZif berlin");
    writeZoneFile(shanghai, "TZif shanghai, longer");
    const QString zone = folder.filePath(QStringLiteral("localtime"));
    ASSERT_TRUE(QFile::link(berlin, zone));
    SystemClockWatcher watcher(SystemClockWatcher::Sources { QDBusConnection(QString()), zone });
    int changed = 0;
    QObject::connect(&watcher, &ClockWatching::clockChanged, [&changed] { ++changed; });

    // Another file in the folder: the zone stays, nothing is told.
    writeZoneFile(folder.filePath(QStringLiteral("unrelated")), "x");
    // The link replaced, as timedatectl does.
    const QString staged = folder.filePath(QStringLiteral("localtime.new"));
    ASSERT_TRUE(QFile::link(shanghai, staged));
    ASSERT_EQ(::rename(staged.toLocal8Bit().constData(), zone.toLocal8Bit().constData()), 0);
    ASSERT_TRUE(processEventsUntil([&] { return changed >= 1; }, 5000));
    EXPECT_EQ(changed, 1);

    // A plain file written over it by rename.
    writeZoneFile(staged, "TZif a copied zone file");
    ASSERT_EQ(::rename(staged.toLocal8Bit().constData(), zone.toLocal8Bit().constData()), 0);
    ASSERT_TRUE(processEventsUntil([&] { return changed >= 2; }, 5000));
    EXPECT_EQ(changed, 2);
}
