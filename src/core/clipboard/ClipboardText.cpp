#include "core/clipboard/ClipboardText.h"

#include <QHash>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <atomic>
#include <string>

namespace quorvel::ClipboardText {
namespace {

std::atomic<quint64> normalizations { 0 };
thread_local quint64 keysMadeOnThisThread = 0;

// ICU rather than QString::normalized: Qt 6.4 decomposes in place and takes seconds on a
// megabyte of accented text, which a copied document easily is.
QString decomposed(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return text;
    const icu::UnicodeString source(
        false, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    normalizations.fetch_add(1, std::memory_order_relaxed);
    const icu::UnicodeString result = nfd->normalize(source, status);
    if (U_FAILURE(status))
        return text;
    return QString(reinterpret_cast<const QChar*>(result.getBuffer()), result.length());
}

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool canonicallyEqual(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // Plain ASCII has only one canonical form, so unequal ASCII texts are not equivalent.
    if (isAscii(a) && isAscii(b))
        return false;
    return decomposed(a) == decomposed(b);
}

bool canonicallyEqual(const CompactText& a, const CompactText& b)
{
    if (a == b)
        return true;
    if (a.isAscii() && b.isAscii())
        return false;
    return canonicallyEqual(a.toString(), b.toString());
}

quint64 canonicalKey(const CompactText& text)
{
    ++keysMadeOnThisThread;
    // Keyed on the composed form rather than the decomposed one: copied text nearly always comes
    // composed, and telling so reads it once without writing anything, where decomposing an
    // accented text rewrites all of it.
    const QByteArray& bytes = text.utf8();
    const size_t seed = QHashSeed::globalSeed();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::StringPiece piece(bytes.constData(), static_cast<int32_t>(bytes.size()));
    if (U_FAILURE(status) || nfc->isNormalizedUTF8(piece, status) || U_FAILURE(status))
        return qHash(QByteArrayView(bytes), seed);
    normalizations.fetch_add(1, std::memory_order_relaxed);
    std::string composed;
    icu::StringByteSink<std::string> sink(&composed, static_cast<int32_t>(bytes.size()));
    nfc->normalizeUTF8(0, piece, sink, nullptr, status);
    if (U_FAILURE(status))
        return qHash(QByteArrayView(bytes), seed);
    return qHash(QByteArrayView(composed.data(), qsizetype(composed.size())), seed);
}

bool canonicallyEqual(const CompactText& a, quint64 keyOfA, const CompactText& b, quint64 keyOfB)
{
    return keyOfA == keyOfB && canonicallyEqual(a, b);
}

quint64 normalizationCount()
{
    return normalizations.load(std::memory_order_relaxed);
}

quint64 canonicalKeysMadeOnThisThread()
{
    return keysMadeOnThisThread;
}

QString searchForm(const QString& text)
{
    const QString lower = text.toLower();
    return isAscii(lower) ? lower : decomposed(lower);
}

QByteArray searchForm(const CompactText& text)
{
    // ASCII, most of what is copied, is lowered in place: no detour through UTF-16.
    if (text.isAscii())
        return text.utf8().toLower();
    return searchForm(text.toString()).toUtf8();
}

QString searchQuery(const QString& query)
{
    return searchForm(query.trimmed());
}

qint64 utf8Length(QStringView text, qint64 stopAbove)
{
    qint64 length = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && length <= stopAbove; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            length += 4;
            ++i;
        } else {
            length += 3; // a lone surrogate is written as U+FFFD, three bytes
        }
    }
    return length;
}

} // namespace quorvel::ClipboardText
