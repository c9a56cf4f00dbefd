#pragma once

#include "core/clipboard/ClipboardCopyBack.h"
#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardHistoryPersistence.h"
#include "core/clipboard/ClipboardHistoryStore.h"
#include "core/clipboard/ClipboardImageAssetWriter.h"
#include "core/clipboard/ClipboardImagePreviewLoader.h"
#include "core/clipboard/ClipboardImageProcessor.h"
#include "core/clipboard/ClipboardPasteboard.h"
#include "core/clipboard/ClipboardPollTimer.h"
#include "core/foundation/SerialQueue.h"

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quorvel {

// Connects the system clipboard with the clipboard history. It polls the clipboard's change
// count (and polls at once when the adapter reports a change), decides whether new content goes
// into the history, reads it as an image, a text or a file, prepares it on the
// "com.quorvel.clipboard-history" queue (measuring and hashing images, writing their files,
// making previews), records it on the main thread and has the whole history saved on the same
// queue. It also carries the user's commands on the history, image loading and copy-back.
//
// Everything public runs on the main thread. Captures still in flight when the history is
// cleared or monitoring is switched off are dropped by a generation number, not by locks.
class ClipboardMonitor : public QObject {
    Q_OBJECT

public:
    enum class StartBehavior {
        captureCurrent, // the content already on the clipboard is recorded at once
        skipCurrent, // it is never recorded; the next change is
    };

    struct Configuration {
        // Absent: the history lives in memory only and no image is recorded.
        std::optional<QString> historyFilePath;
        qint64 capacity = ClipboardHistoryStore::defaultCapacity;
        qint64 imageByteLimit = ClipboardHistoryStore::defaultImageByteLimit;
        ClipboardImageProcessor imageProcessor = ClipboardImageProcessor::live();
        ClipboardImageAssetWriter imageAssetWriter = ClipboardImageAssetWriter::live();
        ClipboardHistoryPersistence::Writer historyWriter = ClipboardHistoryPersistence::liveWriter();
        ClipboardHistoryPersistence::AssetSweeper historyAssetSweeper
            = ClipboardHistoryPersistence::liveAssetSweeper();
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    };

    static constexpr std::chrono::milliseconds pollInterval { 500 };

    // Reads the history file now, on this thread; the entries' canonical keys are made and the
    // assets cleaned up on the work queue.
    ClipboardMonitor(ClipboardPasteboard& pasteboard, std::unique_ptr<ClipboardPollTimer> pollTimer,
        Configuration configuration, QObject* parent = nullptr);
    ~ClipboardMonitor() override;

    // Starting while polling does nothing at all; stopping leaves the seen change count, the
    // enabled state and the capture generation as they are.
    void start(std::chrono::milliseconds interval, StartBehavior behavior);
    void stop();
    bool isPolling() const;

    // While false, polls spend change counts without capturing and captures in flight are
    // dropped. Switching off also drops what is being processed.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    const ClipboardHistoryStore& store() const { return m_store; }
    // Called after every change of the history, before historyChanged() is emitted.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // When the last successful copy-back finished.
    std::optional<QDateTime> lastCopyBackAt() const { return m_copyBack.lastCopyBackAt(); }

    void togglePin(const QString& id);
    void remove(const QSet<QString>& ids);
    // Drops captures in flight and removes every unpinned entry.
    void clear();

    // The text pasted for several entries at once: two or more entries, all texts, joined by
    // line feeds; nothing otherwise.
    static std::optional<QString> combinedTextForBatch(const ClipboardEntryList& entries);

    // Runs after the saves of every change made and every copy noticed before it (captures still
    // being prepared included) and retries a failed one; the result arrives on the main thread.
    // The shell calls it at quit: from then on, a save that a newer state waits behind is given
    // up, so the flush writes the newest history once.
    void flush(std::function<void(ClipboardHistoryPersistence::Outcome)> completion);
    // How the history file's save is getting on; nothing without a history file.
    std::shared_ptr<const WriteProgress> saveProgress() const;

    // The thumbnail (at most 512 pixels a side) or the full-size image of an image entry;
    // nothing, at once, for other entries or a file that cannot be resolved safely.
    void loadPreviewImage(const ClipboardEntry& entry, qint64 maxPixelSize,
        std::function<void(std::optional<QImage>)> completion);
    void loadOriginalImage(const ClipboardEntry& entry,
        std::function<void(std::optional<ClipboardLoadedOriginalImage>)> completion);

    void copyBack(const ClipboardEntry& entry, ClipboardCopyBack::ShouldCommit shouldCommit,
        ClipboardCopyBack::Completion completion);
    void copyBack(const ClipboardEntryList& entries, ClipboardCopyBack::ShouldCommit shouldCommit,
        ClipboardCopyBack::Completion completion);

    // For the user when the history file could not be read at start; empty otherwise.
    const QString& loadNotice() const { return m_loadNotice; }

signals:
    void historyChanged();
    // The first of a run of failed saves, in the user's language; the next success ends the run.
    void historySaveFailed(const QString& message);
    // A copy was not kept: with the pinned entries it would not fit in the history file.
    void captureTooLarge();

private:
    struct ImageCapture {
        QByteArray data;
        std::optional<ClipboardImageFormat> format; // nothing: another encoding, stored as TIFF
    };
    using CapturedContent = std::variant<ImageCapture, QString, QUrl>;
    struct PreparedCapture {
        ClipboardHistoryStore::Capture stored;
        QString preview;
        std::optional<ClipboardImageAsset> asset;
    };

    void captureIfChanged(bool force);
    bool acceptsPasteboardGeneration(qint64 changeCount) const;
    std::optional<CapturedContent> readContent() const;
    void enqueue(CapturedContent content, quint64 generation);
    void commit(const PreparedCapture& capture, quint64 generation);
    std::optional<ClipboardPersistenceSnapshot> persistenceSnapshot();
    void mutate(const std::function<void(ClipboardHistoryStore&)>& change);
    // Saves on the work queue, then reports the outcome here.
    void persist(std::function<void()> before, std::optional<ClipboardPersistenceSnapshot> snapshot);
    void reportSave(const ClipboardHistoryPersistence::Outcome& outcome);
    void notifyChange();

    ClipboardPasteboard& m_pasteboard;
    std::unique_ptr<ClipboardPollTimer> m_pollTimer;
    std::optional<ClipboardHistoryFolder> m_folder;
    ClipboardImageProcessor m_imageProcessor;
    ClipboardImageAssetWriter m_imageAssetWriter;
    std::function<QDateTime()> m_clock;
    qint64 m_imageByteLimit;
    ClipboardHistoryStore m_store;
    qint64 m_lastChangeCount = 0;
    quint64 m_captureGeneration = 0;
    quint64 m_nextPersistenceRevision = 0;
    bool m_enabled = true;
    bool m_saveFailing = false;
    QString m_loadNotice;
    std::function<void()> m_onChange;
    // Used only on the work queue once made; shared so that queued work outlives the monitor.
    std::shared_ptr<ClipboardHistoryPersistence> m_persistence;
    ClipboardImagePreviewLoader m_previewLoader;
    ClipboardCopyBack m_copyBack;
    // Last, so that it is joined first: queued work finishes before the rest goes away.
    SerialQueue m_workQueue { QStringLiteral("com.quorvel.clipboard-history") };
};

} // namespace quorvel
