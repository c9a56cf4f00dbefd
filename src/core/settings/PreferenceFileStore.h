#pragma once

#include "core/settings/PreferenceStore.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace quorvel {

// The preference store of the running application: "preferences.json" in the configuration
// folder, loaded once at construction and replaced atomically after every change.
//
// An unreadable file (bad JSON, not an object) is set aside as "preferences-corrupt-<time>.json"
// and every key reads as absent. A file holding a value of the wrong kind for its key stays in
// use, but is copied aside before it is next overwritten, once: later copies would hold the
// same user bytes again and only pile up beside the file. Either way the user's bytes are kept
// before anything replaces them; when they cannot be kept, nothing is written.
class PreferenceFileStore final : public PreferenceStore {
public:
    using Clock = std::function<QDateTime()>;

    // `clock` names the set-aside copies; the system clock when empty.
    explicit PreferenceFileStore(QString path, Clock clock = {});

    // "$XDG_CONFIG_HOME/Quorvel/preferences.json", by default "~/.config/Quorvel/preferences.json".
    static QString defaultPath(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    const QString& path() const { return m_path; }
    // What the user must hear about the file found at start: it could not be read, and was set
    // aside or left alone. Nothing when it read well or was absent.
    std::optional<QString> loadNotice() const;
    // Whether the latest save failed.
    bool saveFailing() const { return m_saveFailing; }

    // Far above anything the settings can hold; a larger file is unreadable, never read whole.
    static constexpr qint64 largestFileBytes = 4 * 1024 * 1024;

protected:
    void persist(const QJsonObject& values) override;
    void noteValueOfWrongKind(const QString& key) const override;

private:
    void load();
    bool keepCopyIfNeeded();

    QString m_path;
    Clock m_clock;
    mutable std::atomic<bool> m_copyBeforeNextWrite { false };
    // The bytes found on disk at load are safe: absent, set aside, or copied once.
    std::atomic<bool> m_loadedBytesKept { false };
    QString m_loadProblem; // set at load only
    std::optional<QString> m_loadNotice; // set at load only
    std::atomic<bool> m_saveFailing { false };
};

} // namespace quorvel
