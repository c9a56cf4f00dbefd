#pragma once

#include "core/clipboard/ClipboardImageFormat.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace quorvel {

// A stored image ready for the clipboard: the file as stored and, when it could be made, the
// same picture in the other format, for applications that read only that one.
struct PreparedClipboardImage {
    QByteArray primaryData;
    ClipboardImageFormat primaryFormat = ClipboardImageFormat::png;
    std::optional<QByteArray> alternateData;
    std::optional<ClipboardImageFormat> alternateFormat;

    // On the copy queue. Nothing when `shouldContinue` says stop first, or the file is not a
    // regular file of 1 to `byteLimit` bytes with an accepted size; the file is read only after
    // those checks. The alternate is made only up to 16 Mi pixels and only while the caller
    // still wants the result; without it the file alone is offered.
    static std::optional<PreparedClipboardImage> prepare(const QString& path,
        ClipboardImageFormat storedFormat, qint64 byteLimit, const std::function<bool()>& shouldContinue);
};

} // namespace quorvel
