/*
 * Supplies the function that saves a captured image's bytes at a destination and returns the
 * description of the stored file. It checks what is already there, writes only when needed, and
 * builds the same description either way.
 */
#include "core/clipboard/ClipboardImageAssetWriter.h"

#include "core/foundation/AtomicFile.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/SystemLog.h"

#include <QFile>

#include <sys/stat.h>

namespace quorvel {
namespace {

// `lstat` does not follow links, so a symbolic link never matches, whatever its target's size; a
// missing path gives false too.
bool holdsSameSizedFile(const QString& path, qint64 size)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_size == size;
}

} // namespace

ClipboardImageAssetWriter ClipboardImageAssetWriter::live()
{
    return { [](const ClipboardProcessedImage& image,
                 const QString& destination) -> std::optional<ClipboardImageAsset> {
        if (!holdsSameSizedFile(destination, image.data.size())) {
            const AtomicFile::Outcome written
                = AtomicFile::write(destination, image.data, DataFolder::privateFilePermissions);
            if (!written.ok) {
                SystemLog::write(SystemLog::clipboardImageSaveFailed, written.error);
                return std::nullopt;
            }
        }
        // The path comes from the image, not from `destination`, so callers must pass matching
        // ones.
        return ClipboardImageAsset::make(image.relativePath(), image.width, image.height, image.data.size(),
            image.sha256, ClipboardImageFormats::pasteboardType(image.format));
    } };
}

} // namespace quorvel
