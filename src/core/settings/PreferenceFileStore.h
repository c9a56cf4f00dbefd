#pragma once

#include "core/foundation/AtomicFile.h"
#include "core/foundation/SerialQueue.h"
#include "core/settings/PreferenceStore.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class QObject;

namespace quorvel {

// The preference store of the running application: "preferences.json" in the configuration
// folder, loaded once at construction and replaced atomically after changes.
//
// A change is in memory at once; the file is written on a queue of its own, so that no caller
// waits for the disk. Changes that come while a write is under way or waiting are written
// together: the queue always writes the latest values, and nothing when they are what the file
// already holds (a change undone before its write), so that no quit waits for the disk to save
// nothing. What is still unwritten when the store goes is written before it is gone.
//
// An unreadable file (bad JSON, not an object) is set aside as "preferences-corrupt-<time>.json"
// and every key reads as absent. A file holding a value of the wrong kind for its key stays in
// use, but is copied aside before it is next overwritten, once: later copies would hold the
// same user bytes again and only pile up beside the file. Either way the user's bytes are kept
// before anything replaces them; when they cannot be kept, nothing is written.
class PreferenceFileStore final : public PreferenceStore {
public:
    using Clock = std::function<QDateTime()>;
    // Replaces the file at the path with the bytes as one step.
    using FileWriter = std::function<AtomicFile::Outcome(const QString& path, const QByteArray& bytes)>;
    // The reason of a failed write, or nothing.
    using FlushCompletion = std::function<void(std::optional<QString> failure)>;

    // `clock` names the set-aside copies; the system clock when empty. `writer` replaces the
    // file; a private data file by default.
    explicit PreferenceFileStore(QString path, Clock clock = {}, FileWriter writer = {});
    // Blocks until every change is written.
    ~PreferenceFileStore() override;

    // "$XDG_CONFIG_HOME/Quorvel/preferences.json", by default "~/.config/Quorvel/preferences.json".
    static QString defaultPath(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    const QString& path() const { return m_path; }
    // What the user must hear about the file found at start: it could not be read, and was set
    // aside or left alone. Nothing when it read well or was absent.
    std::optional<QString> loadNotice() const;
    // Whether the latest save failed.
    bool saveFailing() const { return m_saveFailing; }

    // Tells `done`, on the thread of `context`, once every change made before this call is on
    // disk, or why the latest write failed. Never waits; a context destroyed meanwhile hears
    // nothing.
    void flush(QObject* context, FlushCompletion done);

    // Far above anything the settings can hold; a larger file is unreadable, never read whole.
    static constexpr qint64 largestFileBytes = 4 * 1024 * 1024;

protected:
    void persist(const QJsonObject& values) override;
    void noteValueOfWrongKind(const QString& key) const override;

private:
    void load();
    bool keepCopyIfNeeded();
    // On the writer's queue.
    void writePending();
    std::optional<QString> write(const QJsonObject& values);

    QString m_path;
    Clock m_clock;
    FileWriter m_writer;
    mutable std::atomic<bool> m_copyBeforeNextWrite { false };
    // The bytes found on disk at load are safe: absent, set aside, or copied once.
    std::atomic<bool> m_loadedBytesKept { false };
    QString m_loadProblem; // set at load only
    std::optional<QString> m_loadNotice; // set at load only
    std::atomic<bool> m_saveFailing { false };
    std::optional<QString> m_lastFailure; // on the writer's queue only
    // What the file holds, as read at load or last written; on the writer's queue only after load.
    std::optional<QByteArray> m_bytesOnDisk;
    std::mutex m_pendingMutex; // guards m_pending
    // The latest values not yet taken by the writer; a write is queued while it holds some.
    std::optional<QJsonObject> m_pending;
    // Last: gone first, so that its end finds every other member still here.
    SerialQueue m_writeQueue { QStringLiteral("com.quorvel.preferences") };
};

} // namespace quorvel
