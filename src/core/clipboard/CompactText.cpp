/*
 * Wraps UTF-8 bytes unchecked, decodes them to UTF-16 and tests them for ASCII.
 */
#include "core/clipboard/CompactText.h"

#include <QStringDecoder>

#include <algorithm>

namespace quorvel {

CompactText CompactText::fromValidUtf8(QByteArray utf8)
{
    CompactText text;
    text.m_utf8 = std::move(utf8);
    return text;
}

QString CompactText::decoded(QByteArrayView utf8)
{
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

bool CompactText::isAscii() const
{
    // Where char is signed, 0xC3 would be negative and pass as ASCII without the cast. Empty text
    // counts as ASCII.
    return std::all_of(
        m_utf8.cbegin(), m_utf8.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace quorvel
