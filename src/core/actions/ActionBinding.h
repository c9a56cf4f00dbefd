#pragma once

#include "core/actions/ActionBindingKind.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class JsonStreamWriter;

// One key binding: what it opens (kind, target) and every way the user reaches it.
struct ActionBinding {
    QString id;
    QString title;
    QString subtitle;
    QString trigger; // search words separated by spaces
    std::optional<QString> directKey;
    std::optional<bool> globalTrigger;
    std::optional<QString> doubleTapModifier;
    std::optional<QString> shellMode;
    ActionBindingKind kind = ActionBindingKind::app;
    QString target;

    bool isGlobalTrigger() const { return globalTrigger.value_or(false); }

    // Members in ascending key order; absent optionals are left out, false is written as false.
    void writeJson(JsonStreamWriter& out) const;
    // Nothing when a required member is missing, a member has the wrong JSON type, the kind is
    // unknown or a text holds a lone surrogate. Reading neither trims nor normalises; null optionals read as
    // absent.
    static std::optional<ActionBinding> fromJson(const QJsonValue& value);

    friend bool operator==(const ActionBinding&, const ActionBinding&) = default;
};

namespace ActionBindingList {
// The form bindings.json and the configuration document use.
void writeJson(JsonStreamWriter& out, const QList<ActionBinding>& bindings);
QByteArray prettyJson(const QList<ActionBinding>& bindings);
struct Decoded {
    QList<ActionBinding> bindings;
    int unreadable = 0; // elements that did not decode and were left out
};
// Keeps every element that decodes, in order.
Decoded fromJson(const QJsonArray& array);
} // namespace ActionBindingList

} // namespace quorvel
