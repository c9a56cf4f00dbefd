/*
 * Converts a list of bindings with its format and version to JSON and back. fromJson() reads all
 * three members before deciding, and passes the array through everyBinding(). The format and
 * version are carried as found; neither is compared here with the marker or the current version.
 */
#include "core/bindings/BindingDocument.h"

#include "core/foundation/JsonFieldReader.h"
#include "core/foundation/JsonStreamWriter.h"

#include <QJsonArray>

namespace quorvel {
namespace {

// Unlike bindings.json, one unreadable element refuses the whole list.
std::optional<QList<ActionBinding>> everyBinding(const std::optional<QJsonArray>& array)
{
    // A missing array gives nothing, whereas an empty one gives an empty list and is accepted.
    if (!array)
        return std::nullopt;
    QList<ActionBinding> bindings;
    bindings.reserve(array->size());
    for (const QJsonValue element : *array) {
        std::optional<ActionBinding> binding = ActionBinding::fromJson(element);
        if (!binding)
            return std::nullopt;
        bindings.append(std::move(*binding));
    }
    return bindings;
}

} // namespace

BindingDocument::BindingDocument(QList<ActionBinding> bindings, QString format, qint64 version)
    : format(std::move(format))
    , version(version)
    , bindings(std::move(bindings))
{
}

void BindingDocument::writeJson(JsonStreamWriter& out) const
{
    out.beginObject();
    // The keys are written by hand in alphabetical order; a new member has to be placed
    // accordingly.
    out.key(u"bindings");
    ActionBindingList::writeJson(out, bindings);
    out.key(u"format");
    out.value(format);
    out.key(u"version");
    // A double holds integers exactly up to 2^53, far above the current version of 1.
    out.value(static_cast<double>(version));
    out.endObject();
}

std::optional<BindingDocument> BindingDocument::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    JsonFieldReader fields(value.toObject());
    const std::optional<QString> format = fields.wellFormedText("format");
    const std::optional<qint64> version = fields.integer("version");
    std::optional<QList<ActionBinding>> bindings = everyBinding(fields.array("bindings"));
    if (!format || !version || !bindings)
        return std::nullopt;
    return BindingDocument(std::move(*bindings), *format, *version);
}

} // namespace quorvel
