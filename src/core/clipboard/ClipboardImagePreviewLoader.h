#pragma once

#include "core/foundation/SerialQueue.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

// A full-size history image ready to show: decoded upright, with the size in points (pixels at
// 72 dots per inch) at which it is meant to be shown.
struct ClipboardLoadedOriginalImage {
    QImage image;
    QSizeF pointSize;
};

// Reads history images back off the main thread: small thumbnails for lists and previews,
// cached and shared between simultaneous requests ("com.quorvel.clipboard-preview"), and
// full-size images for pinning ("com.quorvel.clipboard-original"). Files over the byte limit or
// images over the pixel bounds are refused before any pixel is decoded.
//
// Main thread only; every completion is called exactly once, on the main thread.
class ClipboardImagePreviewLoader : public QObject {
public:
    static constexpr qint64 largestThumbnailSide = 512;
    static constexpr int cacheCountLimit = 24;
    static constexpr qint64 cacheByteLimit = 25'165'824; // 24 MiB of decoded pixels

    using ThumbnailCompletion = std::function<void(std::optional<QImage>)>;
    using OriginalCompletion = std::function<void(std::optional<ClipboardLoadedOriginalImage>)>;

    ClipboardImagePreviewLoader();

    // A thumbnail whose longer side is at most `maxPixelSize` (clamped to 1…512). A cached one
    // is answered before this returns; one being decoded answers every waiting request in order.
    void load(const QString& path, const QString& cacheKey, qint64 maxPixelSize, qint64 byteLimit,
        ThumbnailCompletion completion);
    void loadOriginal(const QString& path, qint64 byteLimit, OriginalCompletion completion);

    // "<cache key>|<effective size>"
    static QString thumbnailKey(const QString& cacheKey, qint64 maxPixelSize);
    static qint64 effectiveSize(qint64 maxPixelSize);
    // Points are pixels × 72 ÷ dots per inch; a missing or unusable resolution counts as 72.
    static double pointDimension(qint64 pixels, double dotsPerInch);

    // For tests: how many thumbnail decodes have started.
    int thumbnailDecodesStarted() const { return m_decodesStarted; }

private:
    QCache<QString, QImage> m_cache;
    QHash<QString, std::vector<ThumbnailCompletion>> m_inFlight;
    int m_decodesStarted = 0;
    SerialQueue m_previewQueue { QStringLiteral("com.quorvel.clipboard-preview") };
    SerialQueue m_originalQueue { QStringLiteral("com.quorvel.clipboard-original") };
};

} // namespace quorvel
