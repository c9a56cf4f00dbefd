#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

namespace quorvel {

// The user's preferences: one JSON value per key, held in memory and safe to read and write
// from any thread. The typed readers tell an absent key (nothing) from a present one and
// never convert between kinds: a value of another kind reads as nothing, so callers fall back
// to their default. This class keeps nothing beyond the process; PreferenceFileStore persists.
class PreferenceStore {
public:
    PreferenceStore() = default;
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool contains(const QString& key) const;
    std::optional<QJsonValue> value(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;
    // Whole numbers only; 2.5 is not an integer.
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    // A list with any element that is not a text is not a list of texts.
    std::optional<QStringList> stringListValue(const QString& key) const;

    // An undefined value removes the key.
    void setValue(const QString& key, const QJsonValue& value);
    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setString(const QString& key, const QString& value);
    void setStringList(const QString& key, const QStringList& value);
    void removeValue(const QString& key);

    // Told, on the thread that saves (not necessarily the thread of the change), the first of a
    // run of saves that failed, with the reason in the user's language; a save that succeeds ends
    // the run. The values in memory stay as set, and the next save that succeeds writes them all.
    void setSaveFailureHandler(std::function<void(const QString&)> handler);

protected:
    // Replaces everything held without persisting it; for loading.
    void replaceAll(const QJsonObject& values);
    // Called after every change with everything held; setting a key to the value it holds is
    // no change. Calls come one at a time, in the order of the changes.
    virtual void persist(const QJsonObject& values) { }
    // Persisting reports each save's outcome here: the reason of a failure, or nothing.
    void noteSaveOutcome(const std::optional<QString>& failure);
    // A typed read met a present value of another kind.
    virtual void noteValueOfWrongKind(const QString& key) const { }

private:
    template <typename Converter>
    auto typedValue(const QString& key, Converter convert) const -> decltype(convert(QJsonValue()));

    mutable std::mutex m_mutex; // guards m_values
    std::mutex m_changeMutex; // keeps changes and their persisting in one order
    QJsonObject m_values;
    std::mutex m_saveMutex; // guards the two below
    std::function<void(const QString&)> m_saveFailureHandler;
    bool m_saveFailing = false;
};

} // namespace quorvel
