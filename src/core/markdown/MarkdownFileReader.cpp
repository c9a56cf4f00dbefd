#include "core/markdown/MarkdownFileReader.h"

#include "core/foundation/DataFile.h"
#include "core/foundation/DataFileText.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownFileDecoder.h"
#include "core/markdown/TextEncodingDetector.h"
#include "core/markdown/Utf8Evidence.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <sys/stat.h>

#include <unicode/ucnv.h>

#include <memory>

namespace quorvel {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

MarkdownFileReader::Outcome refused(QString reason)
{
    return { std::nullopt, std::move(reason) };
}

MarkdownFileReader::Outcome missing(const QString& path)
{
    return { std::nullopt,
        DataFileText::text(DataFileText::Message::read, path, DataFileText::reason(ENOENT)), true };
}

// What a way of reading the bytes found: the text it read and the encoding.
MarkdownFileReader::Decoded decoded(QString text, MarkdownFileFormat format)
{
    return { std::move(text), std::move(format) };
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
    const std::optional<QByteArray> encoding = recognisedEncoding(bytes);
    if (!encoding)
        return std::nullopt;
    std::optional<MarkdownFileDecoder::Decoded> text = MarkdownFileDecoder::decode(bytes, *encoding);
    if (!text)
        return std::nullopt;
    return Decoded { std::move(text->text), std::move(text->format) };
}

std::optional<QByteArray> MarkdownFileReader::recognisedEncoding(const QByteArray& bytes)
{
    if (decodeUtf8(bytes) || decodeDamagedUtf8(bytes))
        return QByteArrayLiteral("UTF-8");
    if (std::optional<Decoded> text = decodeDetected(bytes))
        return text->format.encoding;
    return std::nullopt;
}

std::optional<QString> MarkdownFileReader::decodeUtf8(const QByteArray& bytes)
{
    // The byte order mark stays in the text, for the format to keep it.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !looksLikeText(text))
        return std::nullopt;
    return text;
}

std::optional<MarkdownFileReader::Decoded> MarkdownFileReader::decodeDamagedUtf8(const QByteArray& bytes)
{
    // Weighed before anything is made: most files that are not UTF-8 are not damaged UTF-8 either.
    if (!Utf8Evidence::of(bytes).isDamagedUtf8())
        return std::nullopt;
    QString text;
    text.reserve(bytes.size());
    MarkdownFileFormat format;
    qsizetype runStart = 0;
    const auto takeRun
        = [&](qsizetype end) { text += QString::fromUtf8(bytes.constData() + runStart, end - runStart); };
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = Utf8Evidence::sequenceLength(bytes, at);
        if (length == 0) {
            takeRun(at);
            text += QChar(QChar::ReplacementCharacter);
            runStart = ++at;
            continue;
        }
        at += length;
    }
    takeRun(bytes.size());
    if (!looksLikeText(text))
        return std::nullopt;
    return decoded(std::move(text), std::move(format));
}

std::optional<MarkdownFileReader::Decoded> MarkdownFileReader::decodeDetected(const QByteArray& bytes)
{
    for (const QByteArray& encoding : TextEncodingDetector::candidates(bytes)) {
        if (std::optional<QString> text = decodeWith(bytes, encoding.constData())) {
            MarkdownFileFormat format;
            format.encoding = encoding;
            return decoded(std::move(*text), std::move(format));
        }
    }
    return std::nullopt;
}

std::optional<QString> MarkdownFileReader::decodeWith(const QByteArray& bytes, const char* encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(encoding, &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // A byte sequence the encoding does not define is a fault, not a replacement character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    QString text(bytes.size() + 1, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()),
        static_cast<int32_t>(text.size()), bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    text.truncate(length);
    if (!looksLikeText(text))
        return std::nullopt;
    return text;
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
