#include "bindings/BindingDocument.h"

#include "foundation/JsonStreamWriter.h"

#include <QJsonArray>

namespace quorvel {
namespace {

const QString formatKey = QStringLiteral("format");
const QString versionKey = QStringLiteral("version");
const QString bindingsKey = QStringLiteral("bindings");

// JSON numbers arrive as doubles or 64-bit integers; 1.0 counts as whole, 1.5 and values
// beyond the 64-bit range do not.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const qint64 number = value.toInteger(0);
    // toInteger() answers its default for fractions and out-of-range values, so a zero needs a
    // second look.
    if (number == 0 && value.toDouble() != 0.0)
        return std::nullopt;
    return number;
}

// Unlike bindings.json, one unreadable element refuses the whole list.
std::optional<QList<ActionBinding>> everyBinding(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QList<ActionBinding> bindings;
    bindings.reserve(array.size());
    for (const QJsonValue element : array) {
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
    out.key(bindingsKey);
    ActionBindingList::writeJson(out, bindings);
    out.key(formatKey);
    out.value(format);
    out.key(versionKey);
    out.value(static_cast<double>(version));
    out.endObject();
}

std::optional<BindingDocument> BindingDocument::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue format = object.value(formatKey);
    const std::optional<qint64> version = wholeNumber(object.value(versionKey));
    std::optional<QList<ActionBinding>> bindings = everyBinding(object.value(bindingsKey));
    if (!format.isString() || !format.toString().isValidUtf16() || !version || !bindings)
        return std::nullopt;
    return BindingDocument(std::move(*bindings), format.toString(), *version);
}

} // namespace quorvel
