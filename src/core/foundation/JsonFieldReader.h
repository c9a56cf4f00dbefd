#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quorvel {

// Typed reads of one JSON object's members, for decoders that must tell a missing member from
// one of the wrong type. A missing member and a null one read as absent; a present member of
// another type sets `error` (the first one found is kept) and reads as absent, so a decoder
// checks `failed()` once at the end. Keys are ASCII literals, looked up without a copy.
class JsonFieldReader {
public:
    // Keeps its own (shared, so cheap) copy: a reader over `value.toObject()` stays valid.
    explicit JsonFieldReader(QJsonObject object)
        : m_object(std::move(object))
    {
    }

    // A whole number within the 64-bit range, for array elements and members alike.
    static std::optional<qint64> wholeNumber(const QJsonValue& value);

    bool has(const char* key) const;
    // Records "missing" unless the member is present.
    void require(const char* key);

    // Finite numbers only: JSON has no spelling for NaN, and an overflowing literal is refused.
    std::optional<double> number(const char* key);
    std::optional<qint64> integer(const char* key);
    std::optional<QString> text(const char* key);
    // Text a file can hold: an escape can spell a lone surrogate, which has no UTF-8 form, so
    // writing it out again would silently change it. Such a member counts as the wrong type.
    std::optional<QString> wellFormedText(const char* key);
    std::optional<bool> flag(const char* key);
    std::optional<QJsonObject> object(const char* key);
    std::optional<QJsonArray> array(const char* key);

    double requiredNumber(const char* key);
    qint64 requiredInteger(const char* key);
    QString requiredText(const char* key);

    void fail(const QString& reason);
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    std::optional<QJsonValue> present(const char* key) const;
    // The present value when `accepts` it, else absent with the error set.
    template <typename Accepts>
    std::optional<QJsonValue> accepted(const char* key, const char* expected, Accepts accepts);

    QJsonObject m_object;
    QString m_error;
};

} // namespace quorvel
