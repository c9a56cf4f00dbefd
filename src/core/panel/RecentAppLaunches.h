#pragma once

#include "core/actions/ActionBinding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class PreferenceStore;

// The applications most recently launched from the panel, newest first, at most eight. Listed
// above the bindings while the search field is blank. Main thread only.
class RecentAppLaunches {
public:
    struct Entry {
        QString name;
        QString path; // the .desktop file
        QDateTime lastUsedAt;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static constexpr int capacity = 8;
    static inline const QString preferenceKey = QStringLiteral("QuorvelRecentAppLaunches");

    // Keeps the first eight (the newest); duplicates are left as given.
    explicit RecentAppLaunches(QList<Entry> entries = {});

    const QList<Entry>& entries() const { return m_entries; }

    // Moves the path to the front with the new name and date; paths compare as plain texts.
    void record(const QString& name, const QString& path, const QDateTime& at);
    // Records a successful run from the panel when it opened an application (a .desktop file,
    // any letter case); returns whether anything was recorded.
    bool recordLaunchIfApplication(const ActionBinding& binding, const QDateTime& at);

    // {"entries":[{"name":…,"path":…,"lastUsedAt":seconds since 2001-01-01 UTC}]}
    QJsonObject toJson() const;
    // Nothing when a key is missing or of the wrong JSON type anywhere in the document.
    static std::optional<RecentAppLaunches> fromJson(const QJsonValue& value);

    // What the preference holds, with paths standardized and duplicates and overflow removed; an
    // absent or unreadable preference is an empty history.
    static RecentAppLaunches load(const PreferenceStore& preferences);
    void save(PreferenceStore& preferences) const;

    friend bool operator==(const RecentAppLaunches&, const RecentAppLaunches&) = default;

private:
    QList<Entry> m_entries;
};

} // namespace quorvel
