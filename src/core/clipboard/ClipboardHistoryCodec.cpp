#include "core/clipboard/ClipboardHistoryCodec.h"

#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonStreamWriter.h"

#include <QJsonArray>

namespace quorvel::ClipboardHistoryCodec {

QByteArray encode(const ClipboardEntryList& entries)
{
    qsizetype expected = 2;
    for (const ClipboardEntry& entry : entries)
        expected += 160 + (entry.content.size() + entry.preview.size()) * 3 / 2;
    JsonStreamWriter writer(JsonStreamWriter::Form::compact, expected);
    writer.beginArray();
    for (const ClipboardEntry& entry : entries)
        entry.write(writer);
    writer.endArray();
    return writer.bytes();
}

std::optional<ClipboardEntryList> decode(const QByteArray& bytes)
{
    const JsonReader::Result parsed = JsonReader::parse(bytes);
    if (!parsed.value || !parsed.value->isArray())
        return std::nullopt;
    const QJsonArray array = parsed.value->toArray();
    ClipboardEntryList entries;
    entries.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return std::nullopt;
        std::optional<ClipboardEntry> entry = ClipboardEntry::fromJson(element.toObject());
        if (!entry)
            return std::nullopt;
        entries.append(std::move(*entry));
    }
    return entries;
}

} // namespace quorvel::ClipboardHistoryCodec
