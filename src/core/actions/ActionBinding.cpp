#include "actions/ActionBinding.h"

#include "foundation/JsonStreamWriter.h"

namespace quorvel {
namespace {

std::optional<QString> requiredString(const QJsonObject& object, const QString& key, bool& ok)
{
    const QJsonValue value = object.value(key);
    if (!value.isString()) {
        ok = false;
        return std::nullopt;
    }
    return value.toString();
}

// Missing or null reads as absent; any other type makes the object unreadable.
template <typename T>
std::optional<T> optionalMember(const QJsonObject& object, const QString& key, bool& ok)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        if (value.isBool())
            return value.toBool();
    } else {
        if (value.isString())
            return value.toString();
    }
    ok = false;
    return std::nullopt;
}

} // namespace

QJsonObject ActionBinding::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("trigger"), trigger},
        {QStringLiteral("kind"), ActionBindingKinds::storedName(kind)},
        {QStringLiteral("target"), target},
    };
    if (directKey)
        object.insert(QStringLiteral("directKey"), *directKey);
    if (globalTrigger)
        object.insert(QStringLiteral("globalTrigger"), *globalTrigger);
    if (doubleTapModifier)
        object.insert(QStringLiteral("doubleTapModifier"), *doubleTapModifier);
    if (shellMode)
        object.insert(QStringLiteral("shellMode"), *shellMode);
    return object;
}

void ActionBinding::writeJson(JsonStreamWriter& out) const
{
    // Members in ascending key order, as every JSON file of the system has them.
    out.beginObject();
    if (directKey) {
        out.key(u"directKey");
        out.value(*directKey);
    }
    if (doubleTapModifier) {
        out.key(u"doubleTapModifier");
        out.value(*doubleTapModifier);
    }
    if (globalTrigger) {
        out.key(u"globalTrigger");
        out.value(*globalTrigger);
    }
    out.key(u"id");
    out.value(id);
    out.key(u"kind");
    out.value(ActionBindingKinds::storedName(kind));
    if (shellMode) {
        out.key(u"shellMode");
        out.value(*shellMode);
    }
    out.key(u"subtitle");
    out.value(subtitle);
    out.key(u"target");
    out.value(target);
    out.key(u"title");
    out.value(title);
    out.key(u"trigger");
    out.value(trigger);
    out.endObject();
}

std::optional<ActionBinding> ActionBinding::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    bool ok = true;
    ActionBinding binding;
    binding.id = requiredString(object, QStringLiteral("id"), ok).value_or(QString());
    binding.title = requiredString(object, QStringLiteral("title"), ok).value_or(QString());
    binding.subtitle = requiredString(object, QStringLiteral("subtitle"), ok).value_or(QString());
    binding.trigger = requiredString(object, QStringLiteral("trigger"), ok).value_or(QString());
    binding.target = requiredString(object, QStringLiteral("target"), ok).value_or(QString());
    const std::optional<QString> kindName = requiredString(object, QStringLiteral("kind"), ok);
    binding.directKey = optionalMember<QString>(object, QStringLiteral("directKey"), ok);
    binding.globalTrigger = optionalMember<bool>(object, QStringLiteral("globalTrigger"), ok);
    binding.doubleTapModifier = optionalMember<QString>(object, QStringLiteral("doubleTapModifier"), ok);
    binding.shellMode = optionalMember<QString>(object, QStringLiteral("shellMode"), ok);
    if (!ok || !kindName)
        return std::nullopt;
    const std::optional<ActionBindingKind> kind = ActionBindingKinds::fromStoredName(*kindName);
    if (!kind)
        return std::nullopt;
    binding.kind = *kind;
    return binding;
}

namespace ActionBindingList {

QJsonArray toJson(const QList<ActionBinding>& bindings)
{
    QJsonArray array;
    for (const ActionBinding& binding : bindings)
        array.append(binding.toJson());
    return array;
}

void writeJson(JsonStreamWriter& out, const QList<ActionBinding>& bindings)
{
    out.beginArray();
    for (const ActionBinding& binding : bindings)
        binding.writeJson(out);
    out.endArray();
}

QByteArray prettyJson(const QList<ActionBinding>& bindings)
{
    JsonStreamWriter out(JsonStreamWriter::Form::pretty, bindings.size() * 320);
    writeJson(out, bindings);
    return out.bytes();
}

Decoded fromJson(const QJsonArray& array)
{
    Decoded decoded;
    for (const QJsonValue& element : array) {
        if (std::optional<ActionBinding> binding = ActionBinding::fromJson(element))
            decoded.bindings.append(std::move(*binding));
        else
            ++decoded.unreadable;
    }
    return decoded;
}

} // namespace ActionBindingList
} // namespace quorvel
