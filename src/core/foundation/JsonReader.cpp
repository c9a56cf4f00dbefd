/*
 * Turns bytes into a JSON array or object, or into a reason why that failed, checking the encoding
 * first, then the syntax, then the kind of the top level.
 */
#include "core/foundation/JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace quorvel {

JsonReader::Result JsonReader::parse(const QByteArray& bytes)
{
    // Qt would silently replace malformed UTF-8; a file holding it was not written by us.
    if (!bytes.isValidUtf8())
        return { std::nullopt, QStringLiteral("The data is not valid UTF-8.") };

    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Checked before the document is used: a failed parse leaves a null document, which would fall
    // through to the last message and lose the offset.
    if (error.error != QJsonParseError::NoError)
        return { std::nullopt,
            QStringLiteral("The data is not valid JSON (%1 at offset %2).")
                .arg(error.errorString())
                .arg(error.offset) };
    if (document.isArray())
        return { QJsonValue(document.array()), {} };
    if (document.isObject())
        return { QJsonValue(document.object()), {} };
    return { std::nullopt, QStringLiteral("The data is not a JSON array or object.") };
}

} // namespace quorvel
