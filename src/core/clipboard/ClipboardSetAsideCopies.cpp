#include "core/clipboard/ClipboardSetAsideCopies.h"

#include "core/clipboard/ClipboardHistoryStore.h"
#include "core/foundation/AtomicFile.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

// Pieces small enough to cost no memory worth noting, large enough to read quickly.
constexpr qsizetype pieceBytes = 1024 * 1024;
// "<64 hexadecimal digits>.tiff", the longest asset name: a piece keeps this much of the one
// before it, so that a name across their border is found.
constexpr qsizetype digestDigits = 64;
constexpr qsizetype longestAssetName = digestDigits + 5;
constexpr qint64 largestIndexBytes = 16 * 1024 * 1024;

// A digest of the bytes, the same however they are cut into pieces of `pieceBytes`.
class Digest {
public:
    void add(QByteArrayView piece)
    {
        m_value = m_value * 0x100000001b3ULL ^ qHashBits(piece.data(), size_t(piece.size()), 0);
    }
    quint64 value() const { return m_value; }

private:
    quint64 m_value = 0xcbf29ce484222325ULL;
};

quint64 digestOf(QByteArrayView bytes)
{
    Digest digest;
    for (qsizetype at = 0; at < bytes.size(); at += pieceBytes)
        digest.add(bytes.sliced(at, std::min(pieceBytes, bytes.size() - at)));
    return digest.value();
}

// What the index keeps beside an entry to show that the program wrote it as it stands. An entry
// edited by hand (its images taken out, its size and time kept) or damaged does not match it, so
// it is never trusted to let an image go: its copy is read again instead.
QString sealOf(const QString& name, qint64 size, qint64 modifiedNanoseconds, quint64 digest,
    const QStringList& assetNames)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A NUL ends each part: no file name holds one.
    for (const QString& part : QStringList { name, QString::number(size),
                                   QString::number(modifiedNanoseconds), QString::number(digest, 16) }
            + assetNames) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool isLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

struct Identity {
    qint64 size = -1;
    qint64 modifiedNanoseconds = 0;
};

// The regular file's size and modification time, links followed; nothing for anything else.
std::optional<Identity> identityOf(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Identity { qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
}

ssize_t readFully(int fd, char* buffer, qsizetype size)
{
    qsizetype used = 0;
    while (used < size) {
        const ssize_t got = ::read(fd, buffer + used, size_t(size - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        used += got;
    }
    return used;
}

} // namespace

ClipboardSetAsideCopies::ClipboardSetAsideCopies(ClipboardHistoryFolder folder)
    : m_folder(std::move(folder))
{
}

QSet<QString> ClipboardSetAsideCopies::assetNamesIn(QByteArrayView text)
{
    QSet<QString> names;
    for (qsizetype dot = text.indexOf('.'); dot >= 0; dot = text.indexOf('.', dot + 1)) {
        const QByteArrayView after = text.sliced(dot + 1);
        const qsizetype extension = after.startsWith("png") ? 3 : after.startsWith("tiff") ? 4 : 0;
        if (extension == 0 || dot < digestDigits)
            continue;
        const QByteArrayView digits = text.sliced(dot - digestDigits, digestDigits);
        if (std::all_of(digits.begin(), digits.end(), isLowerHex))
            names.insert(QString::fromLatin1(text.sliced(dot - digestDigits, digestDigits + 1 + extension)));
    }
    return names;
}

QSet<QString> ClipboardSetAsideCopies::assetNames()
{
    QSet<QString> names;
    for (const Copy& copy : currentCopies())
        names.unite(QSet<QString>(copy.assetNames.begin(), copy.assetNames.end()));
    return names;
}

std::optional<QString> ClipboardSetAsideCopies::identicalCopy(QByteArrayView bytes)
{
    const QHash<QString, Copy> copies = currentCopies();
    QStringList names = copies.keys();
    names.sort();
    std::optional<quint64> digest;
    for (const QString& name : names) {
        const Copy& copy = copies[name];
        if (copy.size != bytes.size())
            continue;
        if (!digest)
            digest = digestOf(bytes);
        if (copy.digest == *digest)
            return QDir(m_folder.historyDirectory()).filePath(name);
    }
    return std::nullopt;
}

void ClipboardSetAsideCopies::remember(const QString& copyPath, QByteArrayView bytes)
{
    const std::optional<Identity> identity = identityOf(copyPath);
    if (!identity || identity->size != bytes.size())
        return;
    const QSet<QString> names = assetNamesIn(bytes);
    QHash<QString, Copy> index = readIndex();
    index.insert(QFileInfo(copyPath).fileName(),
        { identity->size, identity->modifiedNanoseconds, digestOf(bytes),
            QStringList(names.begin(), names.end()) });
    writeIndex(index);
}

QHash<QString, ClipboardSetAsideCopies::Copy> ClipboardSetAsideCopies::currentCopies()
{
    const QDir directory(m_folder.historyDirectory());
    const QStringList names = directory.entryList(
        { QLatin1String(ClipboardHistoryFolder::corruptFilePrefix) + QLatin1String("*.json") },
        QDir::Files | QDir::Hidden);
    const QHash<QString, Copy> index = readIndex();
    QHash<QString, Copy> copies;
    for (const QString& name : names) {
        const QString path = directory.filePath(name);
        const std::optional<Identity> identity = identityOf(path);
        if (!identity)
            continue;
        const auto known = index.constFind(name);
        if (known != index.cend() && known->size == identity->size
            && known->modifiedNanoseconds == identity->modifiedNanoseconds) {
            copies.insert(name, *known);
        } else if (std::optional<Copy> copy = readCopy(path)) {
            // Its names are kept all the same; one that changed while it was read is read again
            // next time.
            const std::optional<Identity> after = identityOf(path);
            const bool steady = after && after->size == identity->size && copy->size == identity->size
                && after->modifiedNanoseconds == identity->modifiedNanoseconds;
            copy->modifiedNanoseconds = steady ? identity->modifiedNanoseconds : -1;
            copies.insert(name, std::move(*copy));
        }
    }
    if (copies != index)
        writeIndex(copies);
    return copies;
}

std::optional<ClipboardSetAsideCopies::Copy> ClipboardSetAsideCopies::readCopy(const QString& path) const
{
    // Without O_NONBLOCK, a pipe put in the copy's place would wait for a writer forever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status { };
    std::optional<Copy> copy;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
        && status.st_size <= ClipboardHistoryStore::defaultFileByteLimit) {
        QByteArray buffer(longestAssetName + pieceBytes, Qt::Uninitialized);
        Digest digest;
        QSet<QString> names;
        qint64 size = 0;
        qsizetype kept = 0; // the end of the piece before, at the start of the buffer
        ssize_t got = 0;
        while ((got = readFully(fd, buffer.data() + kept, pieceBytes)) > 0) {
            digest.add(QByteArrayView(buffer).sliced(kept, got));
            names.unite(assetNamesIn(QByteArrayView(buffer).first(kept + got)));
            size += got;
            const qsizetype carried = std::min<qsizetype>(longestAssetName, kept + got);
            std::memmove(buffer.data(), buffer.constData() + kept + got - carried, size_t(carried));
            kept = carried;
        }
        if (got == 0)
            copy = Copy { size, 0, digest.value(), QStringList(names.begin(), names.end()) };
    }
    ::close(fd);
    return copy;
}

QHash<QString, ClipboardSetAsideCopies::Copy> ClipboardSetAsideCopies::readIndex() const
{
    QHash<QString, Copy> index;
    const DataFile::Read read = DataFile::read(
        QDir(m_folder.historyDirectory()).filePath(QLatin1String(indexFileName)), largestIndexBytes);
    if (read.state != DataFile::State::read)
        return index;
    const JsonReader::Result parsed = JsonReader::parse(read.bytes);
    if (!parsed.value || !parsed.value->isObject())
        return index;
    const QJsonObject copies = parsed.value->toObject();
    for (auto it = copies.begin(); it != copies.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        bool sized = false, dated = false, digested = false;
        Copy copy { entry.value(QLatin1String("size")).toString().toLongLong(&sized),
            entry.value(QLatin1String("modified")).toString().toLongLong(&dated),
            entry.value(QLatin1String("digest")).toString().toULongLong(&digested, 16), {} };
        if (!sized || !dated || !digested)
            continue;
        for (const QJsonValue& name : entry.value(QLatin1String("assets")).toArray())
            copy.assetNames.append(name.toString());
        if (entry.value(QLatin1String("seal")).toString()
            != sealOf(it.key(), copy.size, copy.modifiedNanoseconds, copy.digest, copy.assetNames))
            continue;
        index.insert(it.key(), std::move(copy));
    }
    return index;
}

void ClipboardSetAsideCopies::writeIndex(const QHash<QString, Copy>& copies) const
{
    QJsonObject index;
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        index.insert(it.key(),
            QJsonObject { { QLatin1String("size"), QString::number(it->size) },
                { QLatin1String("modified"), QString::number(it->modifiedNanoseconds) },
                { QLatin1String("digest"), QString::number(it->digest, 16) },
                { QLatin1String("assets"), QJsonArray::fromStringList(it->assetNames) },
                { QLatin1String("seal"),
                    sealOf(it.key(), it->size, it->modifiedNanoseconds, it->digest, it->assetNames) } });
    }
    // Not waited for on the disk: an index lost in a crash is rebuilt from the copies.
    AtomicFile::write(QDir(m_folder.historyDirectory()).filePath(QLatin1String(indexFileName)),
        JsonWriter::compact(index), DataFolder::privateFilePermissions, AtomicFile::Durability::unsynced);
}

} // namespace quorvel
