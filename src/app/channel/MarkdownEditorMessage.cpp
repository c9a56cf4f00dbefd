#include "app/channel/MarkdownEditorMessage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorvel {
namespace {

std::optional<QStringList> absolutePaths(const QJsonValue& value)
{
    if (value.isUndefined())
        return QStringList();
    if (!value.isArray())
        return std::nullopt;
    QStringList paths;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isString() || !QDir::isAbsolutePath(entry.toString()))
            return std::nullopt;
        paths.append(entry.toString());
    }
    return paths;
}

} // namespace

QByteArray MarkdownEditorMessage::encoded() const
{
    QJsonObject object { { QStringLiteral("kind"), storedName(kind) } };
    if (!files.isEmpty())
        object.insert(QStringLiteral("files"), QJsonArray::fromStringList(files));
    if (!language.isEmpty())
        object.insert(QStringLiteral("language"), language);
    if (window != 0)
        object.insert(QStringLiteral("window"), qint64(window));
    if (handled != 0)
        object.insert(QStringLiteral("handled"), handled);
    if (approved)
        object.insert(QStringLiteral("approved"), true);
    if (!url.isEmpty())
        object.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<MarkdownEditorMessage> MarkdownEditorMessage::decode(const QByteArray& line)
{
    if (line.size() > maximumEncodedSize)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<Kind> kind = fromStoredName<Kind>(object.value(QStringLiteral("kind")).toString());
    const std::optional<QStringList> files = absolutePaths(object.value(QStringLiteral("files")));
    const QJsonValue window = object.value(QStringLiteral("window"));
    const QJsonValue handled = object.value(QStringLiteral("handled"));
    const QJsonValue language = object.value(QStringLiteral("language"));
    const QJsonValue url = object.value(QStringLiteral("url"));
    const bool wellFormed = kind && files && (language.isUndefined() || language.isString())
        && (url.isUndefined() || url.isString()) && (window.isUndefined() || window.isDouble())
        && (handled.isUndefined() || handled.isDouble());
    if (!wellFormed)
        return std::nullopt;
    MarkdownEditorMessage message;
    message.kind = *kind;
    message.files = *files;
    message.language = language.toString();
    message.window = static_cast<quint32>(window.toInteger());
    message.handled = handled.toInteger();
    message.approved = object.value(QStringLiteral("approved")).toBool();
    message.url = QUrl(url.toString(), QUrl::StrictMode);
    return message;
}

} // namespace quorvel
