/*
 * Keeps a bounded, newest-first list of launched .desktop files and moves it between memory and
 * the preference store as JSON. Launches enter through recordLaunchIfApplication, which filters
 * the binding and standardizes its path before record reorders the list. Reading back has two
 * stages: fromJson decodes strictly and changes nothing, then load replays the result through
 * record to drop duplicates and overflow. Changes stay in memory until save is called.
 */
#include "core/panel/RecentAppLaunches.h"

#include "core/foundation/JsonFieldReader.h"
#include "core/foundation/ReferenceDateCodec.h"
#include "core/panel/PanelSearchText.h"
#include "core/settings/PreferenceStore.h"

#include <QFileInfo>
#include <QJsonArray>

namespace quorvel {
namespace {

// The three fields must be present and the seconds must convert to a date; otherwise the entry is
// refused, and fromJson then refuses the whole list.
std::optional<RecentAppLaunches::Entry> entryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    JsonFieldReader fields(value.toObject());
    const std::optional<QString> name = fields.text("name");
    const std::optional<QString> path = fields.text("path");
    const std::optional<double> lastUsedAt = fields.number("lastUsedAt");
    const std::optional<QDateTime> date
        = lastUsedAt ? ReferenceDateCodec::fromSeconds(*lastUsedAt) : std::nullopt;
    if (!name || !path || !date)
        return std::nullopt;
    return RecentAppLaunches::Entry { *name, *path, *date };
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
    // Removing before prepending keeps a path from appearing twice: with A, B, C stored, recording
    // C gives C, A, B.
    m_entries.removeIf([&](const Entry& entry) { return entry.path == path; });
    m_entries.prepend(Entry { name, path, at });
    // A loop, because a list decoded by fromJson can be longer than the capacity by more than one.
    while (m_entries.size() > capacity)
        m_entries.removeLast();
}

bool RecentAppLaunches::recordLaunchIfApplication(const ActionBinding& binding, const QDateTime& at)
{
    if (binding.kind != ActionBindingKind::app)
        return false;
    // Standardized before it is stored, since record compares paths as plain texts and would keep
    // two spellings as two entries.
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
            { QStringLiteral("lastUsedAt"), ReferenceDateCodec::toSeconds(entry.lastUsedAt) },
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
    // With nine different paths stored, the ninth is recorded first and is the one pushed out when
    // the first is prepended.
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
