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
// checks `failed()` once at the end.
class JsonFieldReader {
public:
    explicit JsonFieldReader(const QJsonObject& object)
        : m_object(object)
    {
    }

    bool has(const QString& key) const;
    // Finite numbers only: JSON has no spelling for NaN, and an overflowing literal is refused.
    std::optional<double> number(const QString& key);
    // Whole numbers within the 64-bit range.
    std::optional<qint64> integer(const QString& key);
    std::optional<QString> text(const QString& key);
    std::optional<bool> flag(const QString& key);
    std::optional<QJsonObject> object(const QString& key);
    std::optional<QJsonArray> array(const QString& key);

    double requiredNumber(const QString& key);
    qint64 requiredInteger(const QString& key);
    QString requiredText(const QString& key);

    void fail(const QString& reason);
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    std::optional<QJsonValue> present(const QString& key) const;
    // The present value when `accepts` it, else absent with the error set.
    template <typename Accepts>
    std::optional<QJsonValue> accepted(const QString& key, const char* expected, Accepts accepts);
    void wrongType(const QString& key, const char* expected);
    void missing(const QString& key);

    const QJsonObject& m_object;
    QString m_error;
};

} // namespace quorvel
