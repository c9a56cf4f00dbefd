#pragma once

#include "core/foundation/SerialQueue.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace quorvel {

// An optional timing log that lets an outside harness measure how fast the panel opens. Each
// event is one line "<name> <uptime in nanoseconds>\n" appended to the file named by
// QUORVEL_EVENT_LOG; without a file the log writes nothing.
class EventLog {
public:
    struct Event {
        static constexpr QLatin1StringView openPanelRequested { "openPanel.requested" };
        static constexpr QLatin1StringView panelShown { "panel.shown" };
        // The global keys were (re)grabbed, whatever the server granted: a harness may press them now.
        static constexpr QLatin1StringView hotkeysRegistered { "hotkeys.registered" };
        // A Markdown window's preview finished its first page (written by the editor's process).
        static constexpr QLatin1StringView markdownPreviewShown { "markdown.previewShown" };
    };

    static constexpr const char* environmentVariable = "QUORVEL_EVENT_LOG";

    // Nothing is created on disk until the first record.
    explicit EventLog(std::optional<QString> filePath);

    // The path in QUORVEL_EVENT_LOG, or nothing when the variable is unset or empty.
    static std::optional<QString> filePathFromEnvironment();
    // Monotonic nanoseconds since boot, the clock every process on the machine shares.
    static quint64 now();

    const std::optional<QString>& filePath() const { return m_filePath; }

    // Returns at once: the line is written to the file (not flushed to the disk) on a thread of
    // the log's, after those recorded before it, and by the log's end at the latest. The caller
    // is often the main thread while a chord holds the keyboard, and waiting there for a writer
    // the disk or a busy machine holds up stalls the panel's keys. Write errors are ignored: the
    // log must never fail the panel it measures.
    void record(const QString& event, quint64 timestamp);

    // The milliseconds from the latest request before the first shown event that is not earlier
    // than it; nothing when the text has no such pair.
    static std::optional<double> warmOpenLatencyMillis(const QString& text);

private:
    std::optional<QString> m_filePath;
    SerialQueue m_queue;
};

} // namespace quorvel
