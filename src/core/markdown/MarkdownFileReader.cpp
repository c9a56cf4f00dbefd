#include "core/markdown/MarkdownFileReader.h"

#include "core/foundation/DataFile.h"
#include "core/foundation/DataFileText.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownFileDecoder.h"
#include "core/markdown/TextEncodingDetector.h"
#include "core/markdown/Utf8Evidence.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace quorvel {
namespace {

MarkdownFileReader::Outcome refused(QString reason)
{
    return { std::nullopt, std::move(reason) };
}

MarkdownFileReader::Outcome missing(const QString& path)
{
    return { std::nullopt,
        DataFileText::text(DataFileText::Message::read, path, DataFileText::reason(ENOENT)), true };
}

QString tooLarge()
{
    return L10n::tr(
        L10nKey::mdOpenFailedTooLargeFormat, int(MarkdownFileReader::maximumBytes / (1024 * 1024)));
}

// Why the file at `path` is refused before it is opened: it is not there, it cannot be looked at,
// it is no regular file, or it is too large. Nothing when it may be read.
std::optional<MarkdownFileReader::Outcome> refusalBeforeOpening(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int errorNumber = errno;
        if (errorNumber == ENOENT)
            return missing(path);
        return refused(
            DataFileText::text(DataFileText::Message::read, path, DataFileText::reason(errorNumber)));
    }
    if (S_ISDIR(status.st_mode))
        return refused(L10n::tr(L10nKey::mdOpenFailedFolderFormat, name));
    if (!S_ISREG(status.st_mode))
        return refused(L10n::tr(L10nKey::mdOpenFailedNotRegularFormat, name));
    if (status.st_size > MarkdownFileReader::maximumBytes)
        return refused(tooLarge());
    return std::nullopt;
}

} // namespace

MarkdownFileReader::Outcome MarkdownFileReader::read(const QString& path)
{
    // Looked at before it is opened: opening a pipe waits for a writer, and opening a device may
    // already act on it. (One swapped in after this look is still opened without waiting, and
    // refused.)
    if (std::optional<Outcome> refusal = refusalBeforeOpening(path))
        return std::move(*refusal);
    // Taken before the read: a change made meanwhile makes the next save ask rather than pass.
    std::optional<FileStamp> stamp = FileStamp::of(path);
    const DataFile::Read file = DataFile::read(path, maximumBytes);
    if (file.state == DataFile::State::absent)
        return missing(path);
    if (file.errorNumber == EAGAIN)
        return refused(L10n::tr(L10nKey::mdOpenFailedWouldWaitFormat, QFileInfo(path).fileName()));
    if (file.state != DataFile::State::read)
        return refused(file.error);
    if (std::optional<Decoded> text = decode(file.bytes))
        return { std::move(text->text), {}, false, std::move(text->format),
            FileVersion::of(stamp, file.bytes) };
    return refused(L10n::tr(L10nKey::mdOpenFailedNotText));
}

std::optional<MarkdownFileReader::Decoded> MarkdownFileReader::decode(const QByteArray& bytes)
{
    // Each way of reading is judged on the text it makes, and the text judged is the one kept:
    // the bytes are decoded once, not once to judge and again to keep.
    if (mayBeUtf8(bytes)) {
        if (std::optional<Decoded> text = decodeIn(bytes, QByteArrayLiteral("UTF-8")))
            return text;
    }
    for (const QByteArray& encoding : TextEncodingDetector::candidates(bytes)) {
        if (std::optional<Decoded> text = decodeIn(bytes, encoding))
            return text;
    }
    return std::nullopt;
}

bool MarkdownFileReader::mayBeUtf8(const QByteArray& bytes)
{
    // Weighed before anything is made: most files that are not UTF-8 are not damaged UTF-8 either.
    return QByteArrayView(bytes).isValidUtf8() || Utf8Evidence::of(bytes).isDamagedUtf8();
}

std::optional<MarkdownFileReader::Decoded> MarkdownFileReader::decodeIn(
    const QByteArray& bytes, const QByteArray& encoding)
{
    std::optional<MarkdownFileDecoder::Decoded> decoded = MarkdownFileDecoder::decode(bytes, encoding);
    if (!decoded || !looksLikeText(decoded->text))
        return std::nullopt;
    return Decoded { std::move(decoded->text), std::move(decoded->format) };
}

bool MarkdownFileReader::looksLikeText(const QString& text)
{
    // Tab, line feed, vertical tab, form feed, carriage return and escape occur in text files;
    // any other control character means the bytes are not text.
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 && unit != 0x09 && unit != 0x0A && unit != 0x0B && unit != 0x0C && unit != 0x0D
            && unit != 0x1B)
            return false;
        if (unit == 0x7F)
            return false;
    }
    return true;
}

} // namespace quorvel
