#include "clipboard/ClipboardEntry.h"

#include "clipboard/JsonFields.h"
#include "foundation/JsonStreamWriter.h"

#include <QJsonValue>

#include <cmath>

namespace quorvel {
namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 referenceEpochMilliseconds = 978307200000LL;
// Far beyond any real capture time; keeps the conversion to milliseconds from overflowing.
constexpr double largestReferenceSeconds = 1.0e12;

} // namespace

double ClipboardEntry::referenceSeconds(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch() - referenceEpochMilliseconds) / 1000.0;
}

QDateTime ClipboardEntry::fromReferenceSeconds(double seconds)
{
    const qint64 milliseconds = std::llround(seconds * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(milliseconds + referenceEpochMilliseconds, Qt::UTC);
}

std::optional<ClipboardEntry> ClipboardEntry::fromJson(const QJsonObject& object)
{
    using namespace JsonFields;
    const auto id = string(object, "id");
    const auto kindName = string(object, "kind");
    const auto content = string(object, "content");
    const auto preview = string(object, "preview");
    const auto pinned = boolean(object, "pinned");
    const auto created = number(object, "createdAt");
    if (!id || !kindName || !content || !preview || !pinned || !created
        || std::fabs(*created) > largestReferenceSeconds)
        return std::nullopt;
    const std::optional<ClipboardItemKind> kind = ClipboardItemKinds::fromStoredName(*kindName);
    if (!kind)
        return std::nullopt;

    std::optional<ClipboardImageAsset> asset;
    const QJsonValue assetValue = object.value(QLatin1String("imageAsset"));
    if (assetValue.isObject()) {
        asset = ClipboardImageAsset::fromJson(assetValue.toObject());
        if (!asset)
            return std::nullopt;
    } else if (!assetValue.isUndefined() && !assetValue.isNull()) {
        return std::nullopt;
    }
    return ClipboardEntry { *id, *kind, *content, *preview, *pinned, fromReferenceSeconds(*created), asset };
}

void ClipboardEntry::write(JsonStreamWriter& writer) const
{
    writer.beginObject();
    writer.key(u"content");
    writer.value(content);
    writer.key(u"createdAt");
    writer.value(referenceSeconds(createdAt));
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
