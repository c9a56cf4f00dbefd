#pragma once

#include <QString>

#include <optional>

namespace quorvel {

class JsonStreamWriter;

// The stored file of an image entry, named by the SHA-256 of its bytes.
struct ClipboardImageAsset {
    QString relativePath; // "clipboard-history-assets/<sha256>.<png|tiff>" for files we write
    qint64 width = 1;
    qint64 height = 1;
    qint64 byteCount = 0;
    QString sha256; // 64 lower-case hexadecimal digits
    QString uniformType; // "public.png" or "public.tiff"

    // Raises a side below 1 to 1 and a negative byte count to 0. Values read from a file are
    // taken as stored instead.
    static ClipboardImageAsset make(QString relativePath, qint64 width, qint64 height, qint64 byteCount,
        QString sha256, QString uniformType);

    void write(JsonStreamWriter& writer) const;

    bool operator==(const ClipboardImageAsset&) const = default;
};

} // namespace quorvel
