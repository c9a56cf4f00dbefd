#pragma once

#include "core/clipboard/ClipboardImageFormat.h"

#include <QByteArray>
#include <QString>

namespace quorvel {

// A captured image measured and hashed, ready to be stored under its digest.
struct ClipboardProcessedImage {
    QByteArray data; // unchanged from the clipboard
    ClipboardImageFormat format = ClipboardImageFormat::png;
    qint64 width = 0;
    qint64 height = 0;
    QString sha256; // of `data`, 64 lower-case hexadecimal digits

    // "clipboard-history-assets/<sha256>.<png|tiff>"
    QString relativePath() const;
};

} // namespace quorvel
