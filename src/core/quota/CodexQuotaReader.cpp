/*
 * Recovers the tool's quota from its session logs. latestSignal() walks the newest files and scans
 * each tail from its end, parseRateLimitLine() checks a candidate line, and findRateLimits() digs
 * the record out of whatever objects wrap it.
 */
#include "core/quota/CodexQuotaReader.h"

#include "core/quota/CodexLimitWindow.h"
#include "core/quota/QuotaJson.h"

#include <climits>

namespace quorvel::CodexQuotaReader {

std::optional<QJsonObject> findRateLimits(const QJsonValue& value, int depth)
{
    if (depth > 5 || !value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue direct = object.value(QLatin1StringView("rate_limits"));
    if (direct.isObject())
        return direct.toObject();
    // Searches depth first, and the first match ends it. Arrays are not entered, since they fail
    // the object test above.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::optional<QJsonObject> found = findRateLimits(it.value(), depth + 1))
            return found;
    }
    return std::nullopt;
}

std::optional<QuotaSignal> parseRateLimitLine(const QString& line)
{
    const std::optional<QJsonObject> record = QuotaJson::object(line.toUtf8());
    if (!record)
        return std::nullopt;
    const std::optional<QJsonObject> limits = findRateLimits(*record);
    if (!limits || limits->value(QLatin1StringView("limit_id")) != QJsonValue(QStringLiteral("codex")))
        return std::nullopt;
    auto window = [&](const char* key) {
        return CodexLimitWindow::fromJson(limits->value(QLatin1StringView(key)),
            QLatin1StringView("used_percent"), QLatin1StringView("window_minutes"),
            QLatin1StringView("resets_at"));
    };
    // The time comes from the outermost record, not from the nested limits object.
    return codexSignal(window("primary"), window("secondary"),
        QuotaJson::isoDateTime(record->value(QLatin1StringView("timestamp"))),
        UnsizedSecondaryWindow::weekly);
}

std::optional<QuotaSignal> latestSignal(
    const QString& sessionsRoot, const QuotaLogFiles::TailReader& tailReader)
{
    const QStringList files = QuotaLogFiles::newestFiles(sessionsRoot, QStringLiteral("jsonl"), fileLimit);
    std::optional<QuotaSignal> best;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Reached with a reading when the third file had none but an earlier one did; older files
        // are then left unread.
        if (i >= 3 && best)
            break;
        const std::optional<QStringList> lines = tailReader(files[i], tailBytes);
        if (!lines)
            continue;
        std::optional<QuotaSignal> reading;
        // Runs backwards because later lines are newer. A line that mentions the text but is
        // rejected, say for another limit_id, does not end the scan.
        for (qsizetype l = lines->size() - 1; l >= 0 && !reading; --l) {
            // A cheap text test keeps the JSON parser away from the other records.
            if ((*lines)[l].contains(QLatin1StringView("\"rate_limits\"")))
                reading = parseRateLimitLine((*lines)[l]);
        }
        if (!reading)
            continue;
        // An undated best reading counts as infinitely old, so a dated one replaces it. On equal
        // times the reading from the more recently modified file stays.
        const QDateTime bestTime
            = best && best->sampledAt ? *best->sampledAt : QDateTime::fromMSecsSinceEpoch(LLONG_MIN / 2);
        if (!best || (reading->sampledAt && *reading->sampledAt > bestTime))
            best = reading;
        if (i >= 2)
            break;
    }
    return best;
}

} // namespace quorvel::CodexQuotaReader
