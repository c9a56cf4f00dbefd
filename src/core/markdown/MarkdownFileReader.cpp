#include "core/markdown/MarkdownFileReader.h"

#include "core/l10n/L10n.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <memory>

namespace quorvel {
namespace {

struct DetectorCloser {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

QString tooLarge()
{
    return L10n::tr(
        L10nKey::mdOpenFailedTooLargeFormat, int(MarkdownFileReader::maximumBytes / (1024 * 1024)));
}

} // namespace

MarkdownFileReader::Outcome MarkdownFileReader::read(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return { std::nullopt, L10n::tr(L10nKey::mdOpenFailedFolderFormat, info.fileName()) };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { std::nullopt, file.errorString() };
    if (file.size() > maximumBytes)
        return { std::nullopt, tooLarge() };
    // Read one byte past the limit: a file that grows or reports no size is still caught.
    const QByteArray bytes = file.read(maximumBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return { std::nullopt, file.errorString() };
    if (bytes.size() > maximumBytes)
        return { std::nullopt, tooLarge() };
    if (std::optional<QString> text = decode(bytes))
        return { std::move(text), {} };
    return { std::nullopt, L10n::tr(L10nKey::mdOpenFailedNotText) };
}

std::optional<QString> MarkdownFileReader::decode(const QByteArray& bytes)
{
    if (std::optional<QString> text = decodeUtf8(bytes))
        return text;
    return decodeDetected(bytes);
}

std::optional<QString> MarkdownFileReader::decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !looksLikeText(text))
        return std::nullopt;
    return text;
}

std::optional<QString> MarkdownFileReader::decodeDetected(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return std::nullopt;
    ucsdet_setText(detector.get(), bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || !match)
        return std::nullopt;
    const int confidence = ucsdet_getConfidence(match, &status);
    const char* name = ucsdet_getName(match, &status);
    if (U_FAILURE(status) || !name || confidence < minimumConfidence)
        return std::nullopt;
    return decodeWith(bytes, name);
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
    if (!text.isEmpty() && text.front() == QChar::ByteOrderMark)
        text.remove(0, 1);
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
