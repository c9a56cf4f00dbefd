#pragma once

#include "core/clipboard/ClipboardCopyBackResult.h"
#include "core/clipboard/ClipboardEntry.h"
#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardPasteboard.h"
#include "core/clipboard/PreparedClipboardImage.h"
#include "core/foundation/SerialQueue.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quorvel {

// Puts history entries back on the clipboard: texts and files at once on the main thread,
// images read from their file and re-encoded on the "com.quorvel.clipboard-copy" queue. Only the
// newest copy-back can succeed; an older one still preparing ends as superseded, and so does one
// whose caller withdrew or during which another application copied something.
//
// Main thread only. The completion is called exactly once, on the main thread: before the call
// returns, except for images, whose result comes later.
class ClipboardCopyBack : public QObject {
public:
    using ShouldCommit = std::function<bool()>;
    using Completion = std::function<void(ClipboardCopyBackResult)>;
    // Told the clipboard's change count after each successful write, so that the monitor's next
    // poll does not record the written content as new.
    using OnSuccess = std::function<void(qint64 changeCount)>;

    ClipboardCopyBack(
        ClipboardPasteboard& pasteboard, qint64 imageByteLimit, OnSuccess onSuccess,
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); });
    ~ClipboardCopyBack() override;

    // Where image files are found; without a folder image entries fail.
    void setFolder(std::optional<ClipboardHistoryFolder> folder) { m_folder = std::move(folder); }

    void copyBack(
        const ClipboardEntry& entry, const ShouldCommit& shouldCommit, const Completion& completion);
    // One entry: as above. Several texts: one text, joined by line feeds. Several files: one
    // write of all of them in order. Anything else fails without writing.
    void copyBack(
        const ClipboardEntryList& entries, const ShouldCommit& shouldCommit, const Completion& completion);

    std::optional<QDateTime> lastCopyBackAt() const { return m_lastCopyBackAt; }

    // The representations of a list of local files: a URI list and the copied-files form file
    // managers paste from.
    static QList<std::pair<QString, QByteArray>> fileRepresentations(const QStringList& paths);

private:
    struct ImageRequest {
        std::mutex mutex;
        bool cancelled = false;
        bool isCancelled();
        void cancel();
    };

    quint64 beginRequest();
    void finish(bool written, quint64 requestId, const Completion& completion);
    void copyImage(const ClipboardEntry& entry, quint64 requestId, const ShouldCommit& shouldCommit,
        const Completion& completion);
    void writeImage(const std::optional<PreparedClipboardImage>& prepared, quint64 requestId,
        const std::shared_ptr<ImageRequest>& request, qint64 startCount, const ShouldCommit& shouldCommit,
        const Completion& completion);

    ClipboardPasteboard& m_pasteboard;
    qint64 m_imageByteLimit;
    OnSuccess m_onSuccess;
    std::function<QDateTime()> m_clock;
    std::optional<ClipboardHistoryFolder> m_folder;
    quint64 m_requestId = 0;
    std::shared_ptr<ImageRequest> m_imageRequest;
    std::optional<QDateTime> m_lastCopyBackAt;
    SerialQueue m_copyQueue { QStringLiteral("com.quorvel.clipboard-copy") };
};

} // namespace quorvel
