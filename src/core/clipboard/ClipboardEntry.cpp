#include "core/clipboard/ClipboardEntry.h"

#include "core/foundation/JsonStreamWriter.h"
#include "core/foundation/ReferenceDateCodec.h"

namespace quorvel {

void ClipboardEntry::write(JsonStreamWriter& writer) const
{
    writer.beginObject();
    writer.key(u"content");
    writer.utf8Value(content.utf8());
    writer.key(u"createdAt");
    writer.value(ReferenceDateCodec::toSeconds(createdAt));
    writer.key(u"id");
    writer.value(id);
    if (imageAsset) {
        writer.key(u"imageAsset");
        imageAsset->write(writer);
    }
    writer.key(u"kind");
    writer.value(ClipboardItemKinds::storedName(kind));
    writer.key(u"pinned");
    writer.value(pinned);
    writer.key(u"preview");
    writer.value(preview);
    writer.endObject();
}

} // namespace quorvel
