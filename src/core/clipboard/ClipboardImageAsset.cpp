/*
 * Clamps the numbers of a new image description and writes a description out as one JSON object.
 * Writing takes the fields as they stand, so only the factory keeps them in range.
 */
#include "core/clipboard/ClipboardImageAsset.h"

#include "core/foundation/JsonStreamWriter.h"

#include <algorithm>

namespace quorvel {

ClipboardImageAsset ClipboardImageAsset::make(
    QString relativePath, qint64 width, qint64 height, qint64 byteCount, QString sha256, QString uniformType)
{
    // The values are positional and must follow the struct's field order. A width of 0 becomes 1,
    // a byte count of -5 becomes 0.
    return { std::move(relativePath), std::max<qint64>(width, 1), std::max<qint64>(height, 1),
        std::max<qint64>(byteCount, 0), std::move(sha256), std::move(uniformType) };
}

void ClipboardImageAsset::write(JsonStreamWriter& writer) const
{
    // Keys in ascending order, as every JSON file of the app has them.
    writer.beginObject();
    writer.key(u"byteCount");
    writer.integerValue(byteCount);
    writer.key(u"height");
    writer.integerValue(height);
    writer.key(u"relativePath");
    writer.value(relativePath);
    writer.key(u"sha256");
    writer.value(sha256);
    writer.key(u"uniformType");
    writer.value(uniformType);
    writer.key(u"width");
    writer.integerValue(width);
    writer.endObject();
}

} // namespace quorvel
