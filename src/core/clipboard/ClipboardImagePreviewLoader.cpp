#include "core/clipboard/ClipboardImagePreviewLoader.h"

#include "core/clipboard/ClipboardImageLimits.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

// Each thumbnail costs at least this much, so the byte bound also caps the count at 24.
constexpr qint64 minimumCost
    = ClipboardImagePreviewLoader::cacheByteLimit / ClipboardImagePreviewLoader::cacheCountLimit;

// A decoded image whose file states no resolution keeps the one every new QImage gets; that
// value is therefore read as "not stated".
double statedDotsPerInch(int dotsPerMeter)
{
    static const int unstated = QImage(1, 1, QImage::Format_Mono).dotsPerMeterX();
    return dotsPerMeter == unstated ? 0.0 : dotsPerMeter * 0.0254;
}

bool turnsQuarter(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

std::optional<QImage> decodeThumbnail(const QString& path, qint64 byteLimit, qint64 side)
{
    if (!ClipboardImageLimits::inspectFile(path, byteLimit))
        return std::nullopt;
    QImageReader reader(path);
    const std::optional<QSize> size = ClipboardImageLimits::acceptedHeaderSize(reader);
    if (!size)
        return std::nullopt;
    reader.setAutoTransform(true);
    QSize scaled = *size;
    if (std::max(scaled.width(), scaled.height()) > side)
        scaled.scale(int(side), int(side), Qt::KeepAspectRatio);
    scaled = scaled.expandedTo(QSize(1, 1));
    // The decoder's own scaling keeps a palette image's indices and averages them as if they were
    // colours (a green 1-bit picture came out a grey square with dots): such images are read
    // whole, given real colours, and then scaled.
    const bool paletted = reader.imageFormat() == QImage::Format_Mono
        || reader.imageFormat() == QImage::Format_MonoLSB || reader.imageFormat() == QImage::Format_Indexed8;
    if (!paletted)
        reader.setScaledSize(scaled);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
        || image.format() == QImage::Format_Indexed8)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The scaled size is the stored one; the image came upright.
    const QSize upright = turnsQuarter(reader.transformation()) ? scaled.transposed() : scaled;
    if (image.size() != upright)
        image = image.scaled(upright, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::optional<ClipboardLoadedOriginalImage> decodeOriginal(const QString& path, qint64 byteLimit)
{
    if (!ClipboardImageLimits::inspectFile(path, byteLimit))
        return std::nullopt;
    QImageReader reader(path);
    if (!ClipboardImageLimits::acceptedHeaderSize(reader))
        return std::nullopt;
    reader.setAutoTransform(true);
    const bool quarterTurn = turnsQuarter(reader.transformation());
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // The image is already upright; its stored size (before the turn) gives the resolution.
    const qint64 storedWidth = quarterTurn ? image.height() : image.width();
    const qint64 storedHeight = quarterTurn ? image.width() : image.height();
    const double width
        = ClipboardImagePreviewLoader::pointDimension(storedWidth, statedDotsPerInch(image.dotsPerMeterX()));
    const double height
        = ClipboardImagePreviewLoader::pointDimension(storedHeight, statedDotsPerInch(image.dotsPerMeterY()));
    const QSizeF points = quarterTurn ? QSizeF(height, width) : QSizeF(width, height);
    return ClipboardLoadedOriginalImage { image, points };
}

} // namespace

ClipboardImagePreviewLoader::ClipboardImagePreviewLoader()
{
    m_cache.setMaxCost(cacheByteLimit);
}

qint64 ClipboardImagePreviewLoader::effectiveSize(qint64 maxPixelSize)
{
    return std::clamp<qint64>(maxPixelSize, 1, largestThumbnailSide);
}

QString ClipboardImagePreviewLoader::thumbnailKey(const QString& cacheKey, qint64 maxPixelSize)
{
    return cacheKey + QLatin1Char('|') + QString::number(effectiveSize(maxPixelSize));
}

double ClipboardImagePreviewLoader::pointDimension(qint64 pixels, double dotsPerInch)
{
    if (!std::isfinite(dotsPerInch) || dotsPerInch <= 0)
        dotsPerInch = 72.0;
    // Resolutions are stored in whole dots per metre and come back a hair off (144 as 143.99);
    // a tenth of a dot per inch is finer than any real resolution.
    dotsPerInch = std::round(dotsPerInch * 10.0) / 10.0;
    return static_cast<double>(pixels) * 72.0 / dotsPerInch;
}

void ClipboardImagePreviewLoader::load(const QString& path, const QString& cacheKey, qint64 maxPixelSize,
    qint64 byteLimit, ThumbnailCompletion completion)
{
    const qint64 side = effectiveSize(maxPixelSize);
    const QString key = thumbnailKey(cacheKey, side);
    if (const QImage* cached = m_cache.object(key)) {
        completion(*cached);
        return;
    }
    std::vector<ThumbnailCompletion>& waiting = m_inFlight[key];
    waiting.push_back(std::move(completion));
    if (waiting.size() > 1)
        return; // a decode for this key is under way and answers everyone
    ++m_decodesStarted;
    m_previewQueue.post<std::optional<QImage>>(
        [path, byteLimit, side] { return decodeThumbnail(path, byteLimit, side); }, this,
        [this, key](std::optional<QImage> image) {
            if (image)
                m_cache.insert(key, new QImage(*image), std::max<qint64>(image->sizeInBytes(), minimumCost));
            const std::vector<ThumbnailCompletion> callbacks = m_inFlight.take(key);
            for (const ThumbnailCompletion& callback : callbacks)
                callback(image);
        });
}

void ClipboardImagePreviewLoader::loadOriginal(
    const QString& path, qint64 byteLimit, OriginalCompletion completion)
{
    m_originalQueue.post<std::optional<ClipboardLoadedOriginalImage>>(
        [path, byteLimit] { return decodeOriginal(path, byteLimit); }, this, std::move(completion));
}

} // namespace quorvel
