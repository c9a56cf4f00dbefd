#pragma once

#include "core/clipboard/ClipboardPasteboard.h"
#include "core/execution/ClipboardAccessing.h"
#include "platform/clipboard/ClipboardClaim.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QClipboard;
class QMimeData;

namespace quorvel {

// The X11 CLIPBOARD selection through QClipboard, for both the clipboard history and the
// actions, with one change count. X11 keeps none, so every change Qt reports is counted (our own
// writes included), and a write is counted at once so that the count is current right after it
// returns. A write is made only once the desktop took it as ours (ClipboardClaim), which is
// settled before the write returns; one it kept refusing is reported as not made, and logged.
// Which copies the history keeps (the concealed and transient markers) is decided by the
// history from the offered types.
//
// Main thread only: a long action reads and writes it there, around its worker.
//
// Without a clipboard (no GUI application) nothing is offered, writes are refused and the count
// stays.
class DesktopClipboard final : public QObject, public ClipboardPasteboard, public ClipboardAccessing {
    Q_OBJECT

public:
    // The application's clipboard, or none when no GUI application runs.
    static QClipboard* applicationClipboard();

    // Made on the main thread; its writes are settled by the X11 claim.
    explicit DesktopClipboard(QClipboard* clipboard, QObject* parent = nullptr);
    DesktopClipboard(QClipboard* clipboard, std::unique_ptr<ClipboardClaim> claim, QObject* parent = nullptr);
    ~DesktopClipboard() override;

    // The history's view; main thread only. (`changeCount() const` is the history's count, the
    // non-const one below the same count as actions see it.)
    qint64 changeCount() const override { return m_changeCount; }
    std::optional<QStringList> types() const override;
    QByteArray data(const QString& mimeType) const override;
    std::optional<QString> text() const override;
    QList<QUrl> urls() const override;
    bool writeText(const QString& text) override;
    bool writeData(const QList<std::pair<QString, QByteArray>>& representations) override;
    void setChangeNotice(std::function<void()> notice) override { m_notice = std::move(notice); }

    // The actions' view.
    int changeCount() override;
    std::optional<QString> readString() override;
    std::optional<QByteArray> readImageData() override;
    QList<QUrl> readFileURLs() override;
    bool writeString(const QString& text) override;
    bool writeImageData(const QByteArray& imageData) override;

private:
    // The text actions work on: nothing when none is offered, and refused when its UTF-8 bytes
    // are malformed, since writing back a decoded stand-in would change what the user had.
    struct ActionText {
        std::optional<QString> text;
        bool malformedUTF8 = false;
    };

    const QMimeData* offered() const;
    // Makes the content anew each time: Qt takes and deletes what it is given.
    using ContentMaker = std::function<QMimeData*()>;
    bool write(const ContentMaker& make);
    void offer(const ContentMaker& make);
    void selectionChanged();
    void countChange();

    ActionText actionText() const;
    std::optional<QByteArray> imageDataDirect() const;
    bool writeImageDataDirect(const QByteArray& imageData);

    QClipboard* m_clipboard;
    qint64 m_changeCount = 0; // main thread only
    // A write counted by hand whose change notice Qt has not delivered yet.
    bool m_ownWriteUnreported = false;
    bool m_writing = false;
    std::function<void()> m_notice;
    std::unique_ptr<ClipboardClaim> m_claim;
    // What the clipboard holds while it is our own write: the bytes are shared with Qt's copy.
    ContentMaker m_lastWrite;
    bool m_offering = false;
};

} // namespace quorvel
