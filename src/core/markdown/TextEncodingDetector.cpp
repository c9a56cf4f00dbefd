#include "core/markdown/TextEncodingDetector.h"

#include "core/markdown/CommonDoubleBytes.h"
#include "core/markdown/HangulText.h"
#include "core/markdown/LegacyDecoding.h"
#include "core/markdown/PlausibleReading.h"
#include "core/markdown/UserLanguageEncodings.h"

#include <QString>

#include <uchardet/uchardet.h>
#include <unicode/ucsdet.h>

#include <algorithm>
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
const QByteArray latin2 = QByteArrayLiteral("ISO-8859-2");

// Punctuation and signs beyond ASCII that West European text uses; the other signs of
// windows-1252 (±, ¹, ¼, ¶, »…) are what Central European letters turn into when misread.
bool isWestEuropeanSign(char16_t unit)
{
    static const QString signs = QStringLiteral("\u00A0€‚„…‘’“”•–—™¡¢£¥§©«®°·»¿");
    return signs.contains(QChar(unit));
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

// The encodings whose byte pairs must follow rules: bytes of another language that decode cleanly
// in one of them are likely its text.
const QList<QByteArray> eastAsianEncodings = { "GB18030", "Big5", "windows-31j", "EUC-JP", "windows-949" };

// Encoding names are told apart regardless of case: uchardet writes them in capitals.
bool holdsName(const QList<QByteArray>& names, const QByteArray& name)
{
    return std::any_of(names.cbegin(), names.cend(),
        [&name](const QByteArray& held) { return held.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

QList<QByteArray> TextEncodingDetector::candidates(const QByteArray& bytes)
{
    return candidates(bytes, UserLanguageEncodings::current());
}

QList<QByteArray> TextEncodingDetector::candidates(
    const QByteArray& bytes, const QList<QByteArray>& userEncodings)
{
    const QList<QByteArray> guesses = detected(bytes);
    if (!isShort(bytes))
        return guesses;
    QList<QByteArray> names;
    const auto offer = [&names](const QList<QByteArray>& encodings) {
        for (const QByteArray& encoding : encodings) {
            if (!holdsName(names, encoding))
                names.append(encoding);
        }
    };
    // A Korean text the detectors name Korean is not read as the ideographs a Chinese or Japanese
    // encoding of the user's makes of it.
    QList<QByteArray> preferred = userEncodings;
    if (HangulText::isNamedKorean(bytes, guesses))
        preferred.removeIf(HangulText::readsHangulAsIdeographs);
    offer(plausibleAmong(bytes, preferred));
    offer(plausibleAmong(bytes, guesses));
    offer(plausibleAmong(bytes, eastAsianEncodings));
    // What the detectors name comes last even when its reading looks wrong: it is still text.
    offer(guesses);
    return names;
}

QList<QByteArray> TextEncodingDetector::detected(const QByteArray& bytes)
{
    QList<QByteArray> names;
    const auto offer = [&names](const QByteArray& name) {
        if (!name.isEmpty() && !holdsName(names, name))
            names.append(name);
    };
    const auto offerGuess = [&](const QByteArray& name) {
        if (name.compare("windows-1250", Qt::CaseInsensitive) == 0 && isLatin2MisreadAsWindows1250(bytes))
            offer(latin2);
        offer(name);
    };
    const QByteArrayView sample = sampleOf(bytes);
    const QByteArray guess = uchardetGuess(sample);
    if ((guess.isEmpty() || isRarelyUsed(guess)) && readsAsWestEuropean(bytes))
        offer(windows1252);
    offerGuess(guess);
    offerGuess(icuGuess(sample));
    return names;
}

QByteArrayView TextEncodingDetector::sampleOf(const QByteArray& bytes)
{
    const auto beyondAscii = std::find_if(
        bytes.cbegin(), bytes.cend(), [](char byte) { return static_cast<uchar>(byte) >= 0x80; });
    // At an even offset, so that UTF-16 without a byte order mark keeps its pairs.
    const qsizetype lineStart = (bytes.lastIndexOf('\n', beyondAscii - bytes.cbegin()) + 1) & ~qsizetype(1);
    return QByteArrayView(bytes).sliced(lineStart, std::min(detectorSampleBytes, bytes.size() - lineStart));
}

QList<QByteArray> TextEncodingDetector::plausibleAmong(
    const QByteArray& bytes, const QList<QByteArray>& encodings)
{
    QList<std::pair<qsizetype, QByteArray>> ranked;
    for (const QByteArray& encoding : encodings) {
        const std::optional<QString> text = LegacyDecoding::strictly(bytes, encoding.constData());
        if (!text || !PlausibleReading::isPlausible(*text))
            continue;
        if (!CommonDoubleBytes::mostlyCommon(bytes, encoding).value_or(true))
            continue;
        ranked.append({ PlausibleReading::capitalsInsideWords(*text), encoding });
    }
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const auto& one, const auto& other) { return one.first < other.first; });
    QList<QByteArray> names;
    for (const auto& [capitals, encoding] : ranked)
        names.append(encoding);
    return names;
}

bool TextEncodingDetector::isShort(const QByteArray& bytes)
{
    qsizetype beyondAscii = 0;
    for (const char byte : bytes) {
        if (static_cast<uchar>(byte) >= 0x80 && ++beyondAscii >= shortTextBytes)
            return false;
    }
    return true;
}

bool TextEncodingDetector::readsAsWestEuropean(const QByteArray& bytes)
{
    // An undefined byte makes no reading at all.
    const std::optional<QString> text = LegacyDecoding::strictly(bytes, windows1252.constData());
    if (!text)
        return false;
    for (qsizetype at = 0; at < text->size(); ++at) {
        const QChar c = text->at(at);
        if (c.unicode() < 0x80)
            continue;
        if (!c.isLetter()) {
            if (!isWestEuropeanSign(c.unicode()))
                return false;
            continue;
        }
        const QChar before = at > 0 ? text->at(at - 1) : QChar();
        const QChar after = at + 1 < text->size() ? text->at(at + 1) : QChar();
        const bool alone = !before.isLetter() && !after.isLetter();
        if (!alone && !isAsciiLetter(before) && !isAsciiLetter(after))
            return false;
    }
    return true;
}

bool TextEncodingDetector::isLatin2MisreadAsWindows1250(const QByteArray& bytes)
{
    const bool holdsWindowsOnlyBytes = std::any_of(bytes.cbegin(), bytes.cend(),
        [](char byte) { return static_cast<uchar>(byte) >= 0x80 && static_cast<uchar>(byte) <= 0x9F; });
    if (holdsWindowsOnlyBytes)
        return false;
    const std::optional<QString> windows = LegacyDecoding::strictly(bytes, "windows-1250");
    if (!windows || !PlausibleReading::hasLatin2LettersAsSigns(*windows))
        return false;
    const std::optional<QString> iso = LegacyDecoding::strictly(bytes, latin2.constData());
    return iso && PlausibleReading::isPlausible(*iso);
}

QByteArray TextEncodingDetector::uchardetGuess(QByteArrayView bytes)
{
    const std::unique_ptr<uchardet, UchardetDeleter> detector(uchardet_new());
    if (!detector
        || uchardet_handle_data(detector.get(), bytes.data(), static_cast<size_t>(bytes.size())) != 0)
        return {};
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    return name ? icuName(QByteArray(name)) : QByteArray();
}

QByteArray TextEncodingDetector::icuGuess(QByteArrayView bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, IcuDetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return {};
    ucsdet_setText(detector.get(), bytes.data(), static_cast<int32_t>(bytes.size()), &status);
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
