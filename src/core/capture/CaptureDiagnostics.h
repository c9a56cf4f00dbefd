#pragma once

#include "core/foundation/SerialQueue.h"

#include <QString>

#include <functional>
#include <memory>

namespace quorvel {

// The opt-in timing log of the capture pipeline: one time-stamped line per step, appended on its
// own serial queue so that logging never blocks the caller. Off, a message is never even built.
// The fixed log lives in the shared temporary folder, so it is opened without following links
// and used only when it is this user's own plain file, never waiting to open it; otherwise the
// line goes to the same name in the user's private runtime folder, or nowhere.
class CaptureDiagnostics {
public:
    static inline const QString preferenceKey = QStringLiteral("QuorvelCaptureDiagnostics");
    static inline const QString logPath = QStringLiteral("/tmp/ombril-capture-diag.log");
    static inline const QString logFileName = QStringLiteral("ombril-capture-diag.log");

    // `fallbackFolder` is the private folder ($XDG_RUNTIME_DIR); empty: no fallback.
    CaptureDiagnostics(bool enabled, QString path, QString fallbackFolder);
    ~CaptureDiagnostics(); // writes what is queued

    // The process's log, set once at launch (off until then). An empty `path` is logPath.
    static CaptureDiagnostics& shared();
    static void configureShared(bool enabled, const QString& path, const QString& fallbackFolder);

    bool isEnabled() const { return m_enabled; }
    // "[HH:mm:ss.zzz] message\n", timed now, written later in call order.
    void log(const std::function<QString()>& message);
    // Blocks until every line logged before is written.
    void flush();

private:
    void append(const QByteArray& line) const;

    const bool m_enabled;
    const QString m_path;
    const QString m_fallbackFolder;
    std::unique_ptr<SerialQueue> m_queue; // only when enabled
};

} // namespace quorvel
