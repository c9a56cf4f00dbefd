#include "core/clipboard/ClipboardHistoryCodec.h"

#include "core/clipboard/ClipboardHistoryReader.h"
#include "core/foundation/JsonStreamWriter.h"

namespace quorvel::ClipboardHistoryCodec {

QByteArray encode(const ClipboardEntryList& entries)
{
    qsizetype expected = 2;
    for (const ClipboardEntry& entry : entries)
        expected += 160 + (entry.content.utf8().size() + entry.preview.size()) * 3 / 2;
    JsonStreamWriter writer(JsonStreamWriter::Form::compact, expected);
    writer.beginArray();
    for (const ClipboardEntry& entry : entries)
        entry.write(writer);
    writer.endArray();
    return writer.bytes();
}

bool encode(const ClipboardEntryList& entries, const std::function<bool(QByteArrayView)>& sink)
{
    constexpr qsizetype pieceBytes = qsizetype(1) << 20;
    JsonStreamWriter writer(JsonStreamWriter::Form::compact, 2 * pieceBytes);
    writer.beginArray();
    for (const ClipboardEntry& entry : entries) {
        entry.write(writer);
        if (writer.bytes().size() >= pieceBytes) {
            if (!sink(writer.bytes()))
                return false;
            writer.clearBytes();
        }
    }
    writer.endArray();
    return sink(writer.bytes());
}

std::optional<ClipboardEntryList> decode(const QByteArray& bytes)
{
    return ClipboardHistoryReader::read(bytes);
}

} // namespace quorvel::ClipboardHistoryCodec
