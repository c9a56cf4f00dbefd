#pragma once

#include <QString>

namespace quorvel {

// Why a configuration document was refused: the one error the reading side reports. The
// description is the whole explanation shown to the user and is never translated.
class BindingDocumentError {
public:
    enum class Kind { unrecognizedFormat, unsupportedVersion, invalidBindings, malformedJSON };

    static BindingDocumentError unrecognizedFormat(const QString& foundFormat);
    static BindingDocumentError unsupportedVersion(qint64 foundVersion);
    static BindingDocumentError invalidBindings(const QString& message);
    static BindingDocumentError malformedJSON();

    Kind kind() const { return m_kind; }
    // The found format or the message; empty for the other kinds.
    const QString& text() const { return m_text; }
    // The found version; 0 for the other kinds.
    qint64 version() const { return m_version; }
    QString description() const;

    friend bool operator==(const BindingDocumentError&, const BindingDocumentError&) = default;

private:
    BindingDocumentError(Kind kind, QString text, qint64 version);

    Kind m_kind;
    QString m_text;
    qint64 m_version;
};

} // namespace quorvel
