#include "core/actions/ActionBinding.h"

#include "core/foundation/JsonStreamWriter.h"

namespace quorvel {
namespace {

// A JSON escape can spell a lone surrogate, which no file can hold: writing it out again would
// silently turn it into "?". Such a binding is unreadable rather than kept altered.
bool holdsWellFormedText(const ActionBinding& binding)
{
    const auto wellFormed = [](const std::optional<QString>& text) { return !text || text->isValidUtf16(); };
    return binding.id.isValidUtf16() && binding.title.isValidUtf16() && binding.subtitle.isValidUtf16()
        && binding.trigger.isValidUtf16() && binding.target.isValidUtf16() && wellFormed(binding.directKey)
        && wellFormed(binding.doubleTapModifier) && wellFormed(binding.shellMode);
}

// What an object holds, gathered in one pass over its members: looking each name up costs
// twice as much, and loading a large bindings file is dominated by this.
struct StoredMembers {
    std::optional<QString> id, title, subtitle, trigger, kind, target;
    std::optional<QString> directKey, doubleTapModifier, shellMode;
    std::optional<bool> globalTrigger;

    // False when the member has the wrong JSON type. Null leaves a member absent, so a required
    // one that is null makes the object unreadable as a missing one does.
    bool read(QStringView name, const QJsonValue& value)
    {
        if (value.isNull())
            return true;
        if (name == u"globalTrigger") {
            globalTrigger = value.toBool();
            return value.isBool();
        }
        static constexpr std::pair<std::u16string_view, std::optional<QString> StoredMembers::*> texts[] = {
            { u"id", &StoredMembers::id },
            { u"title", &StoredMembers::title },
            { u"subtitle", &StoredMembers::subtitle },
            { u"trigger", &StoredMembers::trigger },
            { u"kind", &StoredMembers::kind },
            { u"target", &StoredMembers::target },
            { u"directKey", &StoredMembers::directKey },
            { u"doubleTapModifier", &StoredMembers::doubleTapModifier },
            { u"shellMode", &StoredMembers::shellMode },
        };
        for (const auto& [memberName, slot] : texts) {
            if (name == QStringView(memberName)) {
                this->*slot = value.toString();
                return value.isString();
            }
        }
        return true; // other members are ignored
    }
};

} // namespace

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
    StoredMembers stored;
    for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
        if (!stored.read(member.key(), member.value()))
            return std::nullopt;
    }
    if (!stored.id || !stored.title || !stored.subtitle || !stored.trigger || !stored.target || !stored.kind)
        return std::nullopt;
    const std::optional<ActionBindingKind> kind = ActionBindingKinds::fromStoredName(*stored.kind);
    if (!kind)
        return std::nullopt;
    ActionBinding binding { *stored.id, *stored.title, *stored.subtitle, *stored.trigger, stored.directKey,
        stored.globalTrigger, stored.doubleTapModifier, stored.shellMode, *kind, *stored.target };
    if (!holdsWellFormedText(binding))
        return std::nullopt;
    return binding;
}

namespace ActionBindingList {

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
