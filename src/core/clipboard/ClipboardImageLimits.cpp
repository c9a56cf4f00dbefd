#include "core/clipboard/ClipboardImageLimits.h"

#include <QFile>
#include <QImageReader>

#include <mutex>
#include <sys/stat.h>

namespace quorvel::ClipboardImageLimits {
namespace {

// 32 Mi pixels at 8 bytes each (16-bit RGBA), the most an accepted image can need, plus room
// for the decoder's own buffers. Qt's default of 128 MB would refuse some accepted images.
constexpr int allocationLimitMegabytes = 288;

void setAllocationLimitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(allocationLimitMegabytes); });
}

} // namespace

bool acceptsSize(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= maximumSide && height <= maximumSide
        && width * height <= maximumPixels;
}

std::optional<QSize> acceptedHeaderSize(QImageReader& reader)
{
    setAllocationLimitOnce();
    const QSize size = reader.size();
    if (!size.isValid() || !acceptsSize(size.width(), size.height()))
        return std::nullopt;
    return size;
}

std::optional<QSize> inspectFile(const QString& path, qint64 byteLimit)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    if (status.st_size < 1 || status.st_size > byteLimit)
        return std::nullopt;
    QImageReader reader(path);
    return acceptedHeaderSize(reader);
}

} // namespace quorvel::ClipboardImageLimits
