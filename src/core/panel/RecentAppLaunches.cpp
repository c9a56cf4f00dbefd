#include "panel/RecentAppLaunches.h"

#include "panel/PanelSearchText.h"
#include "settings/PreferenceStore.h"

#include <QFileInfo>
#include <QJsonArray>

#include <cmath>

namespace quorvel {
namespace {

// Dates are kept as seconds since the first instant of 2001 (UTC), the form earlier versions
// of the preference used.
const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

double secondsSinceReference(const QDateTime& date)
{
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

std::optional<QDateTime> dateFromSeconds(double seconds)
{
    // QDateTime holds milliseconds in 64 bits; anything beyond that range is no date.
    constexpr double limit = 9.0e15;
    if (!std::isfinite(seconds) || std::abs(seconds) > limit / 1000.0)
        return std::nullopt;
    return referenceDate().addMSecs(qint64(std::llround(seconds * 1000.0)));
}

std::optional<RecentAppLaunches::Entry> entryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QLatin1StringView("name"));
    const QJsonValue path = object.value(QLatin1StringView("path"));
    const QJsonValue lastUsedAt = object.value(QLatin1StringView("lastUsedAt"));
    if (!name.isString() || !path.isString() || !lastUsedAt.isDouble())
        return std::nullopt;
    const std::optional<QDateTime> date = dateFromSeconds(lastUsedAt.toDouble());
    if (!date)
        return std::nullopt;
    return RecentAppLaunches::Entry { name.toString(), path.toString(), *date };
}

} // namespace

RecentAppLaunches::RecentAppLaunches(QList<Entry> entries)
    : m_entries(std::move(entries))
{
    if (m_entries.size() > capacity)
        m_entries.resize(capacity);
}

void RecentAppLaunches::record(const QString& name, const QString& path, const QDateTime& at)
{
    m_entries.removeIf([&](const Entry& entry) { return entry.path == path; });
    m_entries.prepend(Entry { name, path, at });
    while (m_entries.size() > capacity)
        m_entries.removeLast();
}

bool RecentAppLaunches::recordLaunchIfApplication(const ActionBinding& binding, const QDateTime& at)
{
    if (binding.kind != ActionBindingKind::app)
        return false;
    const QString path = PanelSearchText::standardizedPath(binding.target);
    if (QFileInfo(path).suffix().toLower() != QLatin1StringView("desktop"))
        return false;
    record(binding.title, path, at);
    return true;
}

QJsonObject RecentAppLaunches::toJson() const
{
    QJsonArray entries;
    for (const Entry& entry : m_entries) {
        entries.append(QJsonObject {
            { QStringLiteral("name"), entry.name },
            { QStringLiteral("path"), entry.path },
            { QStringLiteral("lastUsedAt"), secondsSinceReference(entry.lastUsedAt) },
        });
    }
    return QJsonObject { { QStringLiteral("entries"), entries } };
}

std::optional<RecentAppLaunches> RecentAppLaunches::fromJson(const QJsonValue& value)
{
    const QJsonValue entries = value.toObject().value(QLatin1StringView("entries"));
    if (!value.isObject() || !entries.isArray())
        return std::nullopt;
    QList<Entry> decoded;
    for (const QJsonValue element : entries.toArray()) {
        std::optional<Entry> entry = entryFromJson(element);
        if (!entry)
            return std::nullopt;
        decoded.append(std::move(*entry));
    }
    // Decoding keeps the list as stored; load() restores the limits.
    RecentAppLaunches launches;
    launches.m_entries = std::move(decoded);
    return launches;
}

RecentAppLaunches RecentAppLaunches::load(const PreferenceStore& preferences)
{
    const std::optional<QJsonValue> stored = preferences.value(preferenceKey);
    const std::optional<RecentAppLaunches> decoded = stored ? fromJson(*stored) : std::nullopt;
    RecentAppLaunches normalized;
    if (!decoded)
        return normalized;
    // Oldest first, so that of two spellings of one path the one nearer the front survives.
    for (auto entry = decoded->m_entries.crbegin(); entry != decoded->m_entries.crend(); ++entry)
        normalized.record(entry->name, PanelSearchText::standardizedPath(entry->path), entry->lastUsedAt);
    return normalized;
}

void RecentAppLaunches::save(PreferenceStore& preferences) const
{
    preferences.setValue(preferenceKey, toJson());
}

} // namespace quorvel
