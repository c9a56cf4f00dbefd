/*
 * Carries a refusal as a kind plus the detail that kind needs, and builds the sentence for the
 * user on request. The constructor is private, so errors come from the four static functions,
 * which set an unused text to empty and an unused version to 0. Equality over all the fields
 * therefore never differs through a leftover value.
 */
#include "core/bindings/BindingDocumentError.h"

namespace quorvel {

BindingDocumentError::BindingDocumentError(Kind kind, QString text, qint64 version)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_version(version)
{
}

BindingDocumentError BindingDocumentError::unrecognizedFormat(const QString& foundFormat)
{
    return { Kind::unrecognizedFormat, foundFormat, 0 };
}

BindingDocumentError BindingDocumentError::unsupportedVersion(qint64 foundVersion)
{
    return { Kind::unsupportedVersion, {}, foundVersion };
}

BindingDocumentError BindingDocumentError::invalidBindings(const QString& message)
{
    return { Kind::invalidBindings, message, 0 };
}

BindingDocumentError BindingDocumentError::malformedJSON()
{
    return { Kind::malformedJSON, {}, 0 };
}

QString BindingDocumentError::description() const
{
    // Without a default case a compiler can warn about a kind that has no sentence; the empty
    // return below covers values outside the enum.
    switch (m_kind) {
    case Kind::unrecognizedFormat:
        return QStringLiteral("This file is not an Ombril configuration (found format: ") + m_text
            + QStringLiteral(").");
    case Kind::unsupportedVersion:
        return QStringLiteral("This configuration was made by a newer version (format ")
            + QString::number(m_version) + QStringLiteral(") than this app understands.");
    case Kind::invalidBindings:
        return QStringLiteral("The configuration contains invalid bindings: ") + m_text;
    case Kind::malformedJSON:
        return QStringLiteral("This file is not a valid Ombril configuration.");
    }
    return {};
}

} // namespace quorvel
