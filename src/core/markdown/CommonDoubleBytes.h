#pragma once

#include <QByteArray>

#include <optional>

namespace quorvel {

// Whether bytes read in a Chinese, Japanese or Korean double-byte encoding mostly make the
// characters that language commonly writes: its punctuation, its kana or Hangul, the first level of
// its standard's ideographs (the 3,755 of GB2312, the 5,401 of Big5, the 2,965 of JIS X 0208),
// or Hangul syllables. Nearly every pair of high bytes is some character in those encodings, so
// the bytes of another language decode cleanly there too, but mostly into rare ideographs,
// half-width katakana or extension letters. Any thread.
class CommonDoubleBytes {
public:
    CommonDoubleBytes() = delete;

    // At least three characters beyond ASCII in four are common ones; nothing for an encoding
    // that is not one of those.
    static std::optional<bool> mostlyCommon(const QByteArray& bytes, const QByteArray& encoding);
};

} // namespace quorvel
