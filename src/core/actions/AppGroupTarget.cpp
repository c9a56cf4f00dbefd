/*
 * Converts a list of group members to and from one JSON string, with a fallback that reads any
 * other text as a single member.
 */
#include "core/actions/AppGroupTarget.h"

#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonWriter.h"

#include <QJsonArray>

#include <optional>

namespace quorvel::AppGroupTarget {
namespace {

// One element that is not a string rejects the whole array, so decode() takes [1] as a single
// member.
std::optional<QStringList> stringArray(const QString& text)
{
    const JsonReader::Result parsed = JsonReader::parse(text.toUtf8());
    if (!parsed.value || !parsed.value->isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue element : parsed.value->toArray()) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

} // namespace

QString encode(const QStringList& members)
{
    return QString::fromUtf8(JsonWriter::compact(QJsonArray::fromStringList(members)));
}

QStringList decode(const QString& target)
{
    // Tests for a parsed array, not for members: "[]" ends here with an empty list.
    if (const std::optional<QStringList> members = stringArray(target)) {
        QStringList kept;
        for (const QString& member : *members) {
            if (!member.trimmed().isEmpty())
                kept.append(member);
        }
        return kept;
    }
    const QString single = target.trimmed();
    return single.isEmpty() ? QStringList() : QStringList { single };
}

} // namespace quorvel::AppGroupTarget
