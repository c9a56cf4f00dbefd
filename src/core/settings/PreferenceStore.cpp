/*
 * Holds the preferences in one JSON object behind a value lock. The setters all end in setValue(),
 * which hands a snapshot to persist() while a second lock keeps the changes in order; the typed
 * readers all go through typedValue(), which converts the value or reports its wrong kind. Loading
 * uses replaceAll() and so triggers no save. A subclass that saves reports back through
 * noteSaveOutcome(), which has its own lock and tells the handler.
 */
#include "core/settings/PreferenceStore.h"

#include <QJsonArray>

#include <cmath>
#include <utility>

namespace quorvel {
namespace {

// Beyond 2^53 a JSON number no longer holds every whole number exactly.
constexpr double largestExactInteger = 9007199254740992.0;

std::optional<bool> asBool(const QJsonValue& value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<qint64> asInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The limit itself is refused too: 2^53 + 1 rounds to 2^53 as a double, so the two can't be
    // told apart. The checks also keep the cast below within the range of qint64.
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) >= largestExactInteger)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<QString> asString(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> asStringList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue element : value.toArray()) {
        // One wrong element rejects the whole list, while an empty array is a valid empty list.
        if (!element.isString())
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

} // namespace

bool PreferenceStore::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

std::optional<QJsonValue> PreferenceStore::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return found.value();
}

template <typename Converter>
auto PreferenceStore::typedValue(const QString& key, Converter convert) const
    -> decltype(convert(QJsonValue()))
{
    const std::optional<QJsonValue> stored = value(key);
    // An absent key is normal and is not reported as a wrong kind.
    if (!stored)
        return std::nullopt;
    auto converted = convert(*stored);
    // value() has released the lock by now, so the override may read the store.
    if (!converted)
        noteValueOfWrongKind(key);
    return converted;
}

std::optional<bool> PreferenceStore::boolValue(const QString& key) const
{
    return typedValue(key, asBool);
}

std::optional<qint64> PreferenceStore::integerValue(const QString& key) const
{
    return typedValue(key, asInteger);
}

std::optional<QString> PreferenceStore::stringValue(const QString& key) const
{
    return typedValue(key, asString);
}

std::optional<QStringList> PreferenceStore::stringListValue(const QString& key) const
{
    return typedValue(key, asStringList);
}

void PreferenceStore::setValue(const QString& key, const QJsonValue& value)
{
    // Held until persist() returns, so a later change can't hand over its snapshot first. The
    // mutex is not recursive: persist() must not call a setter of this store on the same thread.
    std::lock_guard order(m_changeMutex);
    QJsonObject snapshot;
    {
        std::lock_guard lock(m_mutex);
        const auto held = m_values.constFind(key);
        const bool present = held != m_values.constEnd();
        // The same value again changes nothing, so nothing is persisted.
        if (value.isUndefined() ? !present : present && held.value() == value)
            return;
        if (value.isUndefined())
            m_values.remove(key);
        else
            m_values.insert(key, value);
        // Cheap under the lock, since Qt copies the data only when one side changes.
        snapshot = m_values;
    }
    // Outside the value lock, so that readers on other threads never wait for the disk.
    persist(snapshot);
}

void PreferenceStore::setSaveFailureHandler(std::function<void(const QString&)> handler)
{
    std::lock_guard lock(m_saveMutex);
    m_saveFailureHandler = std::move(handler);
}

void PreferenceStore::noteSaveOutcome(const std::optional<QString>& failure)
{
    std::function<void(const QString&)> handler;
    {
        std::lock_guard lock(m_saveMutex);
        // For the outcomes failed, failed, saved, failed, the handler is called for the first and
        // the fourth.
        const bool wasFailing = std::exchange(m_saveFailing, failure.has_value());
        if (!failure || wasFailing)
            return;
        // Copied so that it runs without the lock and may itself replace the handler.
        handler = m_saveFailureHandler;
    }
    if (handler)
        handler(*failure);
}

void PreferenceStore::setBool(const QString& key, bool value)
{
    setValue(key, QJsonValue(value));
}

void PreferenceStore::setInteger(const QString& key, qint64 value)
{
    setValue(key, QJsonValue(value));
}

void PreferenceStore::setString(const QString& key, const QString& value)
{
    setValue(key, QJsonValue(value));
}

void PreferenceStore::setStringList(const QString& key, const QStringList& value)
{
    setValue(key, QJsonArray::fromStringList(value));
}

void PreferenceStore::removeValue(const QString& key)
{
    // Removing an absent key is no change, so nothing is persisted.
    setValue(key, QJsonValue(QJsonValue::Undefined));
}

void PreferenceStore::replaceAll(const QJsonObject& values)
{
    std::lock_guard lock(m_mutex);
    m_values = values;
}

} // namespace quorvel
