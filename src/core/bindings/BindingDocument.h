#pragma once

#include "core/actions/ActionBinding.h"

#include <QJsonObject>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class JsonStreamWriter;

// The exported configuration: a versioned envelope around the same binding objects that
// bindings.json holds.
struct BindingDocument {
    static constexpr QLatin1StringView formatMarker { "com.quorvel.bindings" };
    static constexpr qint64 currentVersion = 1;

    explicit BindingDocument(
        QList<ActionBinding> bindings, QString format = formatMarker, qint64 version = currentVersion);

    QString format;
    qint64 version;
    QList<ActionBinding> bindings;

    // Members "bindings", "format", "version", in that order.
    void writeJson(JsonStreamWriter& out) const;
    // Nothing unless the value is an object with a string "format", an integral "version" and a
    // "bindings" array whose every element reads as a binding. Other members are ignored.
    static std::optional<BindingDocument> fromJson(const QJsonValue& value);

    friend bool operator==(const BindingDocument&, const BindingDocument&) = default;
};

} // namespace quorvel
