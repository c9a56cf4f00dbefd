#pragma once

#include "clipboard/ClipboardPasteboard.h"

#include <QObject>

class QClipboard;
class QMimeData;

namespace quorvel {

// The clipboard history's view of the X11 CLIPBOARD selection through QClipboard. X11 keeps
// no change count, so this adapter counts every change Qt reports (our own writes included)
// and counts a write at once, so that the count is current right after it returns. Without a
// clipboard (no GUI application) nothing is offered, writes are refused and the count stays.
// Main thread only.
class QtClipboardPasteboard final : public QObject, public ClipboardPasteboard {
    Q_OBJECT

public:
    // The application's clipboard, or none when no GUI application runs.
    static QClipboard* applicationClipboard();

    explicit QtClipboardPasteboard(QClipboard* clipboard, QObject* parent = nullptr);

    qint64 changeCount() const override { return m_changeCount; }
    std::optional<QStringList> types() const override;
    QByteArray data(const QString& mimeType) const override;
    std::optional<QString> text() const override;
    QList<QUrl> urls() const override;

    bool writeText(const QString& text) override;
    bool writeData(const QList<std::pair<QString, QByteArray>>& representations) override;

    void setChangeNotice(std::function<void()> notice) override { m_notice = std::move(notice); }

private:
    const QMimeData* offered() const;
    bool write(QMimeData* content);
    void selectionChanged();

    QClipboard* m_clipboard;
    qint64 m_changeCount = 0;
    // A write counted by hand whose change notice Qt has not delivered yet.
    bool m_ownWriteUnreported = false;
    bool m_writing = false;
    std::function<void()> m_notice;
};

} // namespace quorvel
