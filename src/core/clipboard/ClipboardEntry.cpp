#include "core/clipboard/ClipboardEntry.h"

#include "core/foundation/JsonFieldReader.h"
#include "core/foundation/JsonStreamWriter.h"
#include "core/foundation/ReferenceDateCodec.h"

namespace quorvel {

std::optional<ClipboardEntry> ClipboardEntry::fromJson(const QJsonObject& object)
{
    JsonFieldReader fields(object);
    const auto id = fields.wellFormedText("id");
    const auto kindName = fields.wellFormedText("kind");
    const auto content = fields.wellFormedText("content");
    const auto preview = fields.wellFormedText("preview");
    const auto pinned = fields.flag("pinned");
    const auto created = fields.number("createdAt");
    const auto createdAt = created ? ReferenceDateCodec::fromSeconds(*created) : std::nullopt;
    if (!id || !kindName || !content || !preview || !pinned || !createdAt)
        return std::nullopt;
    const std::optional<ClipboardItemKind> kind = ClipboardItemKinds::fromStoredName(*kindName);
    if (!kind)
        return std::nullopt;

    std::optional<ClipboardImageAsset> asset;
    if (const std::optional<QJsonObject> assetObject = fields.object("imageAsset")) {
        asset = ClipboardImageAsset::fromJson(*assetObject);
        if (!asset)
            return std::nullopt;
    }
    if (fields.failed())
        return std::nullopt;
    return ClipboardEntry { *id, *kind, *content, *preview, *pinned, *createdAt, asset };
}

void ClipboardEntry::write(JsonStreamWriter& writer) const
{
    writer.beginObject();
    writer.key(u"content");
    writer.value(content);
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
