/*
 * Translates between the index bytes and the entry list, with two levels of failure on reading.
 * Bytes that are no array, or one that is too long, yield no entries, while a bad element costs
 * only itself. Either way isDamaged becomes true, which tells the caller to keep the original
 * bytes.
 */
#include "core/annotation/AnnotationLibraryIndex.h"

#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonWriter.h"

#include <QJsonArray>
#include <QSet>

namespace quorvel {

AnnotationLibraryIndex::Read AnnotationLibraryIndex::read(const QByteArray& bytes)
{
    Read result;
    const JsonReader::Result parsed = JsonReader::parse(bytes);
    if (!parsed.value || !parsed.value->isArray()) {
        result.unreadable = true;
        result.error = parsed.value ? QStringLiteral("The index is not a JSON array.") : parsed.error;
        return result;
    }
    const QJsonArray elements = parsed.value->toArray();
    if (elements.size() > maximumEntryCount) {
        result.unreadable = true;
        result.error = QStringLiteral("The index lists %1 entries; at most %2 are accepted.")
                           .arg(elements.size())
                           .arg(maximumEntryCount);
        return result;
    }
    QSet<QString> seen;
    for (const QJsonValue& element : elements) {
        // Preset for elements that are no objects; for an object, fromJson replaces it with its
        // own reason when it refuses.
        QString error = QStringLiteral("An index element is not an object.");
        std::optional<AnnotationLibraryEntry> entry = element.isObject()
            ? AnnotationLibraryEntry::fromJson(element.toObject(), &error)
            : std::nullopt;
        // The first listing wins, because two entries with one id would share the same files.
        if (entry && seen.contains(entry->id)) {
            error = QStringLiteral("\"%1\" is listed twice.").arg(entry->id);
            entry.reset();
        }
        if (!entry) {
            ++result.droppedCount;
            // Three bad elements give a droppedCount of 3 but only the first one's reason.
            if (result.error.isEmpty())
                result.error = error;
            continue;
        }
        seen.insert(entry->id);
        result.entries.append(std::move(*entry));
    }
    return result;
}

QByteArray AnnotationLibraryIndex::write(const QList<AnnotationLibraryEntry>& entries)
{
    QJsonArray array;
    for (const AnnotationLibraryEntry& entry : entries)
        array.append(entry.toJson());
    return JsonWriter::compact(array);
}

} // namespace quorvel
