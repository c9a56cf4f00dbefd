#pragma once

#include <QString>

namespace quorvel::ByteCountText {

// A file size as people read it, in decimal units: "Zero KB", "1 byte", "999 bytes", "245 KB"
// (whole kilobytes), "1.3 MB" (one decimal), "2.05 GB" (two decimals), trailing zeros dropped.
// The words are in the current language; the unit symbols are the same in both.
QString fileSize(qint64 bytes);

} // namespace quorvel::ByteCountText
