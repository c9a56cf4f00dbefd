#include "core/markdown/TextEncodingDetector.h"

#include <QString>

#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <memory>

namespace quorvel {
namespace {

struct UchardetDeleter {
    void operator()(uchardet* detector) const { uchardet_delete(detector); }
};
struct IcuDetectorCloser {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

const QByteArray windows1252 = QByteArrayLiteral("windows-1252");

// Punctuation and signs beyond ASCII that West European text uses; the other signs of
// windows-1252 (±, ¹, ¼, ¶, »…) are what Central European letters turn into when misread.
bool isWestEuropeanSign(char16_t unit)
{
    static const QString signs = QStringLiteral("\u00A0€‚„…‘’“”•–—™¡¢£¥§©«®°·»¿");
    return signs.contains(QChar(unit));
}

QString readAsWindows1252(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1252", &status);
    if (U_FAILURE(status))
        return {};
    QString text(bytes.size() + 1, Qt::Uninitialized);
    // An undefined byte becomes the substitute character, which is no letter.
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()),
        static_cast<int32_t>(text.size()), bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return {};
    text.truncate(length);
    return text;
}

// uchardet's names that ICU knows by another.
QByteArray icuName(const QByteArray& uchardetName)
{
    // Windows code page 949, Korean: EUC-KR and more syllables.
    if (uchardetName.compare("UHC", Qt::CaseInsensitive) == 0)
        return QByteArrayLiteral("windows-949");
    return uchardetName;
}

bool isAsciiLetter(QChar c)
{
    return c.unicode() < 0x80 && c.isLetter();
}

} // namespace

QList<QByteArray> TextEncodingDetector::candidates(const QByteArray& bytes)
{
    QList<QByteArray> names;
    const auto offer = [&names](const QByteArray& name) {
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    };
    const QByteArray guess = uchardetGuess(bytes);
    if ((guess.isEmpty() || isRarelyUsed(guess)) && readsAsWestEuropean(bytes))
        offer(windows1252);
    offer(guess);
    offer(icuGuess(bytes));
    return names;
}

bool TextEncodingDetector::readsAsWestEuropean(const QByteArray& bytes)
{
    const QString text = readAsWindows1252(bytes);
    if (text.isEmpty())
        return false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c.unicode() < 0x80)
            continue;
        if (!c.isLetter()) {
            if (!isWestEuropeanSign(c.unicode()))
                return false;
            continue;
        }
        const QChar before = at > 0 ? text.at(at - 1) : QChar();
        const QChar after = at + 1 < text.size() ? text.at(at + 1) : QChar();
        const bool alone = !before.isLetter() && !after.isLetter();
        if (!alone && !isAsciiLetter(before) && !isAsciiLetter(after))
            return false;
    }
    return true;
}

QByteArray TextEncodingDetector::uchardetGuess(const QByteArray& bytes)
{
    const std::unique_ptr<uchardet, UchardetDeleter> detector(uchardet_new());
    if (!detector
        || uchardet_handle_data(detector.get(), bytes.constData(), static_cast<size_t>(bytes.size())) != 0)
        return {};
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    return name ? icuName(QByteArray(name)) : QByteArray();
}

QByteArray TextEncodingDetector::icuGuess(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, IcuDetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return {};
    ucsdet_setText(detector.get(), bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || !match)
        return {};
    const int confidence = ucsdet_getConfidence(match, &status);
    const char* name = ucsdet_getName(match, &status);
    if (U_FAILURE(status) || !name || confidence < minimumIcuConfidence)
        return {};
    return QByteArray(name);
}

bool TextEncodingDetector::isRarelyUsed(const QByteArray& encoding)
{
    // The encodings files on a Linux desktop are commonly found in; uchardet names others (the
    // Baltic, Vietnamese, Romanian or old Mac and DOS code pages) for a few accented letters
    // it has no statistics for.
    static const QList<QByteArray> common = {
        "ISO-8859-1",
        "WINDOWS-1252",
        "ISO-8859-15",
        "ISO-8859-2",
        "WINDOWS-1250",
        "ISO-8859-5",
        "WINDOWS-1251",
        "KOI8-R",
        "KOI8-U",
        "ISO-8859-7",
        "WINDOWS-1253",
        "ISO-8859-9",
        "WINDOWS-1254",
        "GB18030",
        "BIG5",
        "SHIFT_JIS",
        "EUC-JP",
        "EUC-KR",
        "WINDOWS-949",
        "EUC-TW",
        "ISO-2022-JP",
        "ISO-2022-KR",
        "ISO-2022-CN",
        "UTF-16",
        "UTF-32",
    };
    return !encoding.isEmpty() && !common.contains(encoding.toUpper());
}

} // namespace quorvel
