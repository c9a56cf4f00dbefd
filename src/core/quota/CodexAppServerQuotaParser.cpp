/*
 * Turns one app-server message into a quota signal. A raw line is first decoded to an object, then
 * both forms take the same path: canonicalSnapshot finds the rate limits, a foreign limit is
 * refused, and the primary and secondary windows are combined by codexSignal.
 */
#include "core/quota/CodexAppServerQuotaParser.h"

#include "core/quota/CodexLimitWindow.h"
#include "core/quota/QuotaJson.h"

namespace quorvel::CodexAppServerQuotaParser {

std::optional<QJsonObject> canonicalSnapshot(const QJsonObject& message)
{
    const QLatin1StringView rateLimits("rateLimits");
    // The result is accepted without looking at the message id, so matching an answer to its
    // request is the caller's task. The params below count only under the update method's name.
    const QJsonValue result = message.value(QLatin1StringView("result"));
    if (result.isObject() && result.toObject().value(rateLimits).isObject())
        return result.toObject().value(rateLimits).toObject();
    const QJsonValue params = message.value(QLatin1StringView("params"));
    if (message.value(QLatin1StringView("method")) == QJsonValue(QLatin1StringView(updateMethod))
        && params.isObject() && params.toObject().value(rateLimits).isObject())
        return params.toObject().value(rateLimits).toObject();
    return std::nullopt;
}

std::optional<QuotaSignal> parse(const QJsonObject& message, const QDateTime& sampledAt)
{
    const std::optional<QJsonObject> snapshot = canonicalSnapshot(message);
    if (!snapshot)
        return std::nullopt;
    // A missing limitId, or one that is not a string, is accepted as the tool's own limit.
    const QJsonValue limitID = snapshot->value(QLatin1StringView("limitId"));
    if (limitID.isString() && limitID.toString() != QLatin1StringView("codex"))
        return std::nullopt;
    auto window = [&](const char* key) {
        return CodexLimitWindow::fromJson(snapshot->value(QLatin1StringView(key)),
            QLatin1StringView("usedPercent"), QLatin1StringView("windowDurationMins"),
            QLatin1StringView("resetsAt"));
    };
    return codexSignal(window("primary"), window("secondary"), sampledAt, UnsizedSecondaryWindow::ignored);
}

std::optional<QuotaSignal> parse(const QByteArray& messageLine, const QDateTime& sampledAt)
{
    const std::optional<QJsonObject> message = QuotaJson::object(messageLine);
    // A line that is not a JSON object gives nothing, just like a message without rate limits.
    return message ? parse(*message, sampledAt) : std::nullopt;
}

std::optional<std::int64_t> integer(const QJsonValue& value)
{
    return QuotaJson::boundedIntegerValue(value);
}

} // namespace quorvel::CodexAppServerQuotaParser
