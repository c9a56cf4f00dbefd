// The writer and the checker of bench/data-file-crash-trials.sh: not a timing benchmark.
//   bench_data_file_crash write <store> <folder>   saves without end, printing "ack <n>" after
//                                                   each save the store acknowledged
//   bench_data_file_crash check <store> <folder> <n>
//                                                   reopens the store after a kill -9 and prints
//                                                   "lost <0|1> leftovers <count> broken <count>"
// Stores: annotation (library with images), preferences, expiries, clipboard (history with
// image assets).
#include "core/annotation/AnnotationLibrary.h"
#include "core/clipboard/ClipboardHistoryFile.h"
#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardHistoryPersistence.h"
#include "core/expiry/ExpiryStore.h"
#include "core/foundation/AtomicFile.h"
#include "core/foundation/FileError.h"
#include "core/foundation/StaleTemporaryFiles.h"
#include "core/settings/PreferenceFileStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

using namespace quorvel;

namespace {

// Saves numbered data in an endless loop until the process is killed, or reopens such a folder and
// reports what survived. The number n ties both halves together: the writers put it into what they
// save and print it once the save has succeeded, and check() compares it with the number read
// back. Annotations are matched by entry id instead. Each ack is flushed at once, since a killed
// process loses whatever is still in its output buffer.
void acknowledge(qint64 n)
{
    std::printf("ack %lld\n", static_cast<long long>(n));
    std::fflush(stdout);
}

// A marker, the number and 20,000 to 26,000 random bytes: n = 9 gives PNG9 and 22,000 bytes. It is
// not a decodable image. The random part makes each content, and so each hash taken from it, new.
QByteArray picture(qint64 n)
{
    QByteArray bytes(20000 + int(n % 7) * 1000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(QRandomGenerator::global()->generate());
    return "PNG" + QByteArray::number(n) + bytes;
}

int writeAnnotation(const QString& folder)
{
    AnnotationLibrary library(folder);
    // A failed save prints nothing and the loop goes on with the next number, so the acknowledged
    // numbers may have gaps.
    for (qint64 n = 1;; ++n) {
        try {
            const AnnotationLibraryEntry entry = library.save(std::nullopt, picture(n), 30, 20,
                { AnnotationSize::make(30, 20), {} }, AnnotationLibraryEntry::Source::capture);
            // Printed before the ack and flushed along with it, so whoever reads an ack has the
            // matching id too.
            std::printf("id %s\n", qPrintable(entry.id));
            acknowledge(n);
        } catch (const FileError&) {
        }
    }
}

// The setters never wait for the disk: changes keep coming while the writer writes, and a save
// counts as acknowledged once the writer says that it, and everything before it, is on disk.
int writePreferences(const QString& folder)
{
    PreferenceFileStore store(QDir(folder).filePath(QStringLiteral("preferences.json")));
    QObject context;
    // Keeps one flush under way at a time while the value goes on changing. If the flush asked for
    // at n = 1 reports back during pass 50, ack 1 is printed and the next flush, at 51, stands for
    // all values up to there.
    bool flushing = false;
    for (qint64 n = 1;; ++n) {
        store.setInteger(QStringLiteral("n"), n);
        if (!flushing) {
            // Set before the call, so a callback that ran at once would not have its reset
            // overwritten.
            flushing = true;
            store.flush(&context, [&flushing, n](const std::optional<QString>& failure) {
                // Reset on failure too, otherwise no further flush would be asked for.
                flushing = false;
                if (!failure)
                    acknowledge(n);
            });
        }
        // This thread has no running event loop, so results queued to it are delivered here.
        QCoreApplication::processEvents();
    }
}

QList<TrackedExpiry> expiries(qint64 n)
{
    QList<TrackedExpiry> items;
    for (int i = 0; i < 6; ++i) {
        TrackedExpiry item;
        // The same six ids on each save, ending in the index padded to 12 digits, such as
        // 000000000003.
        item.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        // The save number must stay the last word: check() reads it back from there.
        item.name = QStringLiteral("item %1 of save %2").arg(i).arg(n);
        item.expiryDate = QDateTime(QDate(2030, 1, 1), QTime(9, 0), Qt::UTC);
        items.append(item);
    }
    return items;
}

int writeExpiries(const QString& folder)
{
    ExpiryStore store(folder);
    for (qint64 n = 1;; ++n) {
        try {
            store.save(expiries(n));
            acknowledge(n);
        } catch (const FileError&) {
        }
    }
}

// Each pass adds one image entry. A step that fails skips to the next number without an ack.
int writeClipboard(const QString& folder)
{
    const ClipboardHistoryFolder history(QDir(folder).filePath(QStringLiteral("clipboard-history.json")));
    ClipboardHistoryPersistence persistence(history, {});
    ClipboardEntryList entries;
    for (qint64 n = 1;; ++n) {
        QString error;
        if (!history.ensureAssetsFolder(&error))
            continue;
        const QByteArray bytes = picture(n);
        const QString sha
            = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        const QString relative = QStringLiteral("clipboard-history-assets/") + sha + QStringLiteral(".png");
        // The asset is written before the history that names it. A kill between the two leaves a
        // file no entry names, not an entry without its file.
        if (!AtomicFile::write(*history.assetPath(relative), bytes, 0600).ok)
            continue;
        // Newest first, with n as the id; check() relies on both when it reads the first entry.
        entries.prepend({ QString::number(n), ClipboardItemKind::image, relative,
            QStringLiteral("n=%1").arg(n), false, QDateTime::currentDateTimeUtc(),
            ClipboardImageAsset::make(relative, 10, 10, bytes.size(), sha, QStringLiteral("public.png")) });
        if (entries.size() > 30)
            entries.removeLast();
        // Collected after the trim, so the asset of the entry just dropped no longer counts as
        // referenced.
        QSet<QString> referenced;
        for (const ClipboardEntry& entry : std::as_const(entries))
            referenced.insert(entry.imageAsset->relativePath);
        if (persistence.persist({ quint64(n), entries, referenced }).ok)
            acknowledge(n);
    }
}

int leftovers(const QString& folder)
{
    int count = 0;
    // QDir leaves out names that start with a dot unless Hidden is given. Subfolders are not
    // searched.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        count += StaleTemporaryFiles::isTemporaryName(name) ? 1 : 0;
    return count;
}

void report(bool lost, int left, int broken)
{
    std::printf("lost %d leftovers %d broken %d\n", lost ? 1 : 0, left, broken);
}

// Reopens the store, cleans up as a start would, then counts what is left. The outcome is in the
// printed line; the return value is 0 even when data was lost. Annotations are judged by lastID,
// the other stores by the acknowledged number.
int check(const QString& store, const QString& folder, qint64 acknowledged, const QString& lastID)
{
    if (store == QLatin1String("annotation")) {
        AnnotationLibrary library(folder);
        // What the next start leaves: its sweep runs first.
        library.removeLeftovers(QDateTime::currentDateTimeUtc().addSecs(1));
        int broken = 0;
        // Without an id nothing was acknowledged, so nothing can be lost.
        bool found = lastID.isEmpty();
        QSet<QString> named;
        for (const AnnotationLibraryEntry& entry : library.allEntries()) {
            found = found || entry.id == lastID;
            // An entry owns two files. Any other listed file except index.json is counted as left
            // over below.
            named << entry.id + QStringLiteral(".png") << entry.id + QStringLiteral(".annotations.json");
            try {
                (void)library.imageData(entry.id);
            } catch (...) {
                // An unreadable image is counted and the remaining entries are still checked.
                ++broken;
            }
        }
        int orphans = 0;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            orphans += name != QLatin1String("index.json") && !named.contains(name) ? 1 : 0;
        report(!found, orphans, broken);
        return 0;
    }
    if (store == QLatin1String("preferences")) {
        const PreferenceFileStore reopened(QDir(folder).filePath(QStringLiteral("preferences.json")));
        StaleTemporaryFiles::remove(folder, QDateTime::currentDateTimeUtc().addSecs(1));
        // A higher number than the acknowledged one is fine, as a save can reach the disk just
        // before the kill stops its ack. With 41 acknowledged, 42 passes and 40 is a loss; a
        // missing value counts as 0.
        report(reopened.integerValue(QStringLiteral("n")).value_or(0) < acknowledged, leftovers(folder),
            reopened.loadNotice() ? 1 : 0);
        return 0;
    }
    if (store == QLatin1String("expiries")) {
        ExpiryStore reopened(folder);
        const QList<TrackedExpiry> items = reopened.load();
        StaleTemporaryFiles::remove(folder, QDateTime::currentDateTimeUtc().addSecs(1));
        // Stays 0 for an empty list, which is a loss as soon as one save was acknowledged.
        qint64 saved = 0;
        if (!items.isEmpty())
            saved = items.constFirst().name.section(QLatin1Char(' '), -1).toLongLong();
        report(saved < acknowledged, leftovers(folder), reopened.unreadableNotice() ? 1 : 0);
        return 0;
    }
    const ClipboardHistoryFolder history(QDir(folder).filePath(QStringLiteral("clipboard-history.json")));
    const ClipboardHistoryFile::Loaded loaded
        = ClipboardHistoryFile::load(history, QDateTime::currentDateTimeUtc());
    StaleTemporaryFiles::remove(folder, QDateTime::currentDateTimeUtc().addSecs(1));
    StaleTemporaryFiles::remove(history.assetsDirectory(), QDateTime::currentDateTimeUtc().addSecs(1));
    const qint64 saved = loaded.entries.isEmpty() ? 0 : loaded.entries.constFirst().id.toLongLong();
    int broken = loaded.notice.isEmpty() ? 0 : 1;
    QSet<QString> referenced;
    QSet<QString> kept;
    for (const ClipboardEntry& entry : loaded.entries) {
        // Two forms of the same path: the relative one for the clean-up, the bare file name for
        // comparison with the folder listing. The writer creates image entries only, so imageAsset
        // is set.
        kept.insert(entry.imageAsset->relativePath);
        referenced.insert(entry.imageAsset->relativePath.section(QLatin1Char('/'), -1));
        broken += history.readableAssetPath(entry.imageAsset->relativePath) ? 0 : 1;
    }
    // The next start's clean-up of assets no entry names.
    history.removeUnreferencedAssets(kept);
    int left = leftovers(folder);
    // Runs after the clean-up, so it counts the files that one left behind, temporary ones
    // included.
    for (const QString& name : QDir(history.assetsDirectory()).entryList(QDir::Files))
        left += referenced.contains(name) ? 0 : 1;
    report(saved < acknowledged, left, broken);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Expected are the mode, store and folder after the program name, and for a check also the
    // last acknowledged number and id.
    if (arguments.size() < 4)
        return 2;
    const QString& store = arguments.at(2);
    const QString& folder = arguments.at(3);
    QDir().mkpath(folder);
    // The writers do not return; the process runs until it is killed. Any other mode is treated as
    // a check.
    if (arguments.at(1) == QLatin1String("write")) {
        if (store == QLatin1String("annotation"))
            return writeAnnotation(folder);
        if (store == QLatin1String("preferences"))
            return writePreferences(folder);
        if (store == QLatin1String("expiries"))
            return writeExpiries(folder);
        // Other store names end up here, and check() falls through to the clipboard in the same
        // way.
        return writeClipboard(folder);
    }
    // value() gives an empty string for a missing argument, so the number becomes 0 and the id
    // empty, and nothing is reported as lost.
    return check(store, folder, arguments.value(4).toLongLong(), arguments.value(5));
}
