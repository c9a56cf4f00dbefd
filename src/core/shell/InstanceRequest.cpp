/*
 * Carries a list of files from one process to another: arguments become absolute paths, are
 * encoded as a JSON line and are checked again when decoded. The paths must be absolute before
 * sending, since the receiver does not know the sender's working directory.
 */
#include "core/shell/InstanceRequest.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorvel {

InstanceRequest InstanceRequest::fromArguments(const QStringList& arguments, const QString& workingDirectory)
{
    InstanceRequest request;
    const QDir base(workingDirectory);
    for (const QString& argument : arguments) {
        // From "/home/u/docs", "../b.txt" becomes "/home/u/b.txt". An empty argument would name
        // the working directory itself, so it is skipped.
        if (!argument.isEmpty())
            request.files.append(QDir::cleanPath(base.absoluteFilePath(argument)));
    }
    return request;
}

QByteArray InstanceRequest::encoded() const
{
    const QJsonObject object { { QStringLiteral("files"), QJsonArray::fromStringList(files) } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<InstanceRequest> InstanceRequest::decode(const QByteArray& line)
{
    // The closing newline shows that the line arrived whole; the size limit includes it.
    if (line.size() > maximumEncodedSize || !line.endsWith('\n'))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue files = document.object().value(QStringLiteral("files"));
    if (!files.isArray())
        return std::nullopt;
    InstanceRequest request;
    for (const QJsonValue& file : files.toArray()) {
        // One bad entry rejects the whole request, so no partial list is opened.
        if (!file.isString() || !QDir::isAbsolutePath(file.toString()))
            return std::nullopt;
        request.files.append(file.toString());
    }
    return request;
}

} // namespace quorvel
