/*
 * Adds up the tokens found in recent JSON-lines logs below a folder and reports them as one
 * signal. latestSignal walks the files newest first, gets the tail of each from the given reader
 * and passes its lines to parseUsageLine, which yields an entry only for a dated, positive count
 * inside the window. The set of seen keys spans the files, so an entry repeated in another log is
 * not added again.
 */
#include "core/quota/ClaudeTokenReader.h"

#include "core/quota/QuotaJson.h"

#include <QFileInfo>
#include <QSet>

#include <limits>

namespace quorvel::ClaudeTokenReader {

std::optional<UsageEntry> parseUsageLine(const QString& line, const QDateTime& cutoff)
{
    // A cheap text search that spares lines without usage data the cost of JSON parsing.
    if (!line.contains(QLatin1StringView("\"usage\"")))
        return std::nullopt;
    const std::optional<QJsonObject> record = QuotaJson::object(line.toUtf8());
    if (!record)
        return std::nullopt;
    const std::optional<QDateTime> timestamp
        = QuotaJson::isoDateTime(record->value(QLatin1StringView("timestamp")));
    if (!timestamp || *timestamp < cutoff)
        return std::nullopt;
    const QJsonValue message = record->value(QLatin1StringView("message"));
    if (!message.isObject() || !message.toObject().value(QLatin1StringView("usage")).isObject())
        return std::nullopt;
    const QJsonObject usage = message.toObject().value(QLatin1StringView("usage")).toObject();
    std::int64_t tokens = 0;
    for (const char* key : { "input_tokens", "output_tokens", "cache_creation_input_tokens" }) {
        // A missing or unusable count adds 0, so 100 input and 50 output tokens without a cache
        // field give 150.
        const std::int64_t count
            = QuotaJson::boundedIntegerValue(usage.value(QLatin1StringView(key))).value_or(0);
        // A line whose own sum overflows is dropped whole, unlike the running total, which
        // saturates.
        if (__builtin_add_overflow(tokens, count, &tokens))
            return std::nullopt;
    }
    if (tokens <= 0)
        return std::nullopt;
    const QJsonValue id = message.toObject().value(QLatin1StringView("id"));
    return UsageEntry { tokens, *timestamp,
        id.isString() ? std::optional<QString>(id.toString()) : std::nullopt };
}

std::optional<QuotaSignal> latestSignal(
    const QString& projectsRoot, const QDateTime& now, const QuotaLogFiles::TailReader& tailReader)
{
    if (!QFileInfo(projectsRoot).isDir())
        return std::nullopt;
    // At 12:00 the cutoff is 07:00; an entry stamped exactly 07:00 still counts, because the
    // comparisons are strict.
    const QDateTime cutoff = now.addSecs(-windowSeconds);
    QSet<QString> seen;
    std::int64_t total = 0;
    std::optional<QDateTime> latest;
    bool counted = false;
    for (const QString& file : QuotaLogFiles::newestFiles(projectsRoot, QStringLiteral("jsonl"), fileLimit)) {
        const QDateTime modified = QFileInfo(file).lastModified();
        if (modified.isValid() && modified < cutoff)
            break; // older files cannot hold entries of the window
        const std::optional<QStringList> lines = tailReader(file, tailBytes);
        // A file that cannot be read is passed over, and the others still count.
        if (!lines)
            continue;
        for (const QString& line : *lines) {
            const std::optional<UsageEntry> entry = parseUsageLine(line, cutoff);
            if (!entry)
                continue;
            // Without an id, the second and the token count stand in for one, so two such entries
            // alike in both count once.
            const QString key = entry->id.value_or(QStringLiteral("ts:")
                + QString::number(entry->timestamp.toSecsSinceEpoch()) + u':'
                + QString::number(entry->tokens));
            if (seen.contains(key))
                continue;
            seen.insert(key);
            // Saturates rather than wraps: a sum past 64 bits is no real count anyway.
            if (__builtin_add_overflow(total, entry->tokens, &total))
                total = std::numeric_limits<std::int64_t>::max();
            // Files come newest first and overlap in time, so the latest time is found by
            // comparing, not by position.
            if (!latest || entry->timestamp > *latest)
                latest = entry->timestamp;
            counted = true;
        }
    }
    QuotaSignal signal;
    signal.provider = QuotaProvider::claudeCode;
    signal.tokensInWindow = counted ? total : 0;
    signal.sampledAt = counted ? latest : std::nullopt;
    return signal;
}

} // namespace quorvel::ClaudeTokenReader
