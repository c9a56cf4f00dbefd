/*
 * Converts one index record to and from JSON and decides which texts may serve as ids. Reading
 * fetches all fields first, checks once whether any fetch failed, and then tests the id, the
 * source name and the dates for meaning. The first test that fails supplies the reason and no
 * partial entry is returned.
 */
#include "core/annotation/AnnotationLibraryEntry.h"

#include "core/foundation/JsonFieldReader.h"
#include "core/foundation/ReferenceDateCodec.h"

#include <QRegularExpression>
#include <QUuid>

namespace quorvel {
bool AnnotationLibraryEntry::isValidID(const QString& id)
{
    // The \A and \z anchors bind to the very ends of the text; a $ would also match before a final
    // newline and let one into a file name.
    static const QRegularExpression pattern(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return pattern.match(id).hasMatch();
}

QString AnnotationLibraryEntry::newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QJsonObject AnnotationLibraryEntry::toJson() const
{
    return { { "id", id }, { "createdAt", ReferenceDateCodec::toSeconds(createdAt) },
        { "updatedAt", ReferenceDateCodec::toSeconds(updatedAt) }, { "source", storedName(source) },
        { "pinned", pinned }, { "imageWidth", imageWidth }, { "imageHeight", imageHeight } };
}

std::optional<AnnotationLibraryEntry> AnnotationLibraryEntry::fromJson(
    const QJsonObject& object, QString* error)
{
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    JsonFieldReader fields(object);
    AnnotationLibraryEntry entry;
    // Failures are gathered by the reader, so none of these values counts until failed() has been
    // checked.
    entry.id = fields.requiredText("id");
    const double created = fields.requiredNumber("createdAt");
    const double updated = fields.requiredNumber("updatedAt");
    const QString source = fields.requiredText("source");
    // value_or alone would turn a missing key into an unpinned entry; require makes its absence an
    // error.
    fields.require("pinned");
    entry.pinned = fields.flag("pinned").value_or(false);
    entry.imageWidth = fields.requiredInteger("imageWidth");
    entry.imageHeight = fields.requiredInteger("imageHeight");
    if (fields.failed())
        return refuse(fields.error());
    if (!isValidID(entry.id))
        return refuse(QStringLiteral("\"%1\" is not an entry id.").arg(entry.id));
    const std::optional<Source> knownSource = fromStoredName<Source>(source);
    if (!knownSource)
        return refuse(QStringLiteral("\"%1\" is no entry source.").arg(source));
    entry.source = *knownSource;
    // A number can be well-formed JSON and still lie outside the range of dates, so each
    // conversion may yield nothing.
    const std::optional<QDateTime> createdAt = ReferenceDateCodec::fromSeconds(created);
    const std::optional<QDateTime> updatedAt = ReferenceDateCodec::fromSeconds(updated);
    if (!createdAt || !updatedAt)
        return refuse(QStringLiteral("The dates of \"%1\" are out of range.").arg(entry.id));
    entry.createdAt = *createdAt;
    entry.updatedAt = *updatedAt;
    return entry;
}

} // namespace quorvel
