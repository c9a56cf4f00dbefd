#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

namespace quorvel {

// What the clipboard history needs of the system clipboard (the X11 CLIPBOARD selection), on
// the main thread. X11 has no change count, so the adapter keeps its own: it rises by one on
// every change of the selection owner, our own writes included, and is readable right after a
// write.
class ClipboardPasteboard {
public:
    virtual ~ClipboardPasteboard() = default;

    virtual qint64 changeCount() const = 0;
    // The MIME types offered now; nothing when the owner could not be asked.
    virtual std::optional<QStringList> types() const = 0;
    // The bytes of one offered type; empty when not offered or the transfer failed.
    virtual QByteArray data(const QString& mimeType) const = 0;
    // The plain text, decoded by the adapter; nothing when none is offered.
    virtual std::optional<QString> text() const = 0;
    // The URLs of "text/uri-list", in order.
    virtual QList<QUrl> urls() const = 0;

    // Each write replaces the whole clipboard content; false when it was refused.
    virtual bool writeText(const QString& text) = 0;
    // One item offered under several MIME types, in order of preference.
    virtual bool writeData(const QList<std::pair<QString, QByteArray>>& representations) = 0;

    // Called on the main thread soon after the change count moves, so that a copy is recorded
    // at once rather than at the next poll. Adapters without notices never call it.
    virtual void setChangeNotice(std::function<void()> notice) = 0;
};

} // namespace quorvel
