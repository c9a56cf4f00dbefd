#pragma once

#include "execution/ActionExecutorAppKitBoundary.h"
#include "execution/ClipboardAccessing.h"

#include <QMutex>
#include <QObject>

#include <atomic>
#include <optional>
#include <variant>

class QClipboard;
class QMimeData;

namespace quorvel {

// The desktop clipboard for actions. QClipboard is only touched on the main thread: other
// threads hop there and wait, except while a long action runs in the background. Then reads are
// answered from a snapshot taken just before the run, and writes are staged and applied when it
// ends, unless the policy says the user has copied something newer meanwhile. The change count is
// our own: it goes up whenever the desktop announces new clipboard content.
class PasteboardClipboard final : public QObject, public ClipboardAccessing, public ActionExecutorAppKitBoundary {
public:
    // Made on the main thread.
    explicit PasteboardClipboard(QClipboard& clipboard, QObject* parent = nullptr);

    int changeCount() override;
    std::optional<QString> readString() override;
    std::optional<QByteArray> readImageData() override;
    QList<QUrl> readFileURLs() override;
    void writeString(const QString& text) override;
    // Like writeString, but a staged write is dropped when the clipboard changed during the run.
    void writeStringIfPasteboardUnchanged(const QString& text);
    bool writeImageData(const QByteArray& imageData) override;

    void prepareForBackgroundExecution(const ActionBinding& binding) override;
    ActionOutcome finishBackgroundExecution(const ActionBinding& binding, ActionOutcome outcome) override;

    // Content an application marked as secret or not worth keeping (password managers): the KDE
    // hint "x-kde-passwordManagerHint" = "secret" or one of the org.nspasteboard marker types.
    static bool isMarkedNotForHistory(const QMimeData& data);

private:
    enum class WritePolicy { always, ifPasteboardUnchanged };
    struct StringWrite {
        QString text;
        WritePolicy policy;
    };
    struct ImageWrite {
        QByteArray data;
        WritePolicy policy;
    };
    using PendingWrite = std::variant<StringWrite, ImageWrite>;
    struct BackgroundContext {
        int initialChangeCount = 0;
        std::optional<QString> string;
        std::optional<QByteArray> imageData;
        bool protectsStringWriteFromClipboardChanges = false;
        std::optional<PendingWrite> pendingWrite;
    };

    bool onMainThread() const;
    // Runs `work` on the main thread, waiting for it when called from another thread.
    template <typename Work> auto onMain(Work work);
    // From the background run's snapshot when one is running, else from the clipboard itself.
    template <typename FromSnapshot, typename Direct> auto read(FromSnapshot fromSnapshot, Direct direct);
    // True when a background run took the write.
    bool stage(PendingWrite write);

    std::optional<QString> readStringDirect() const;
    std::optional<QByteArray> readImageDataDirect() const;
    QList<QUrl> readFileURLsDirect() const;
    void writeStringDirect(const QString& text);
    bool writeImageDataDirect(const QByteArray& imageData);

    QClipboard& m_clipboard;
    std::atomic<int> m_changeCount {0};
    QMutex m_contextLock; // guards m_context only
    std::optional<BackgroundContext> m_context;
};

} // namespace quorvel
