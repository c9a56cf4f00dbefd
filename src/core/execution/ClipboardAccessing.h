#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorvel {

// The clipboard as actions see it, on the main thread; a long action's worker sees a staged copy
// (StagedClipboard) instead.
class ClipboardAccessing {
public:
    virtual ~ClipboardAccessing() = default;

    // Throws transformFailed (invalid UTF-8) when the offered text is not well-formed UTF-8.
    virtual std::optional<QString> readString() = 0;
    // Replaces the clipboard's contents with plain text; false when the desktop kept another
    // owner's content.
    virtual bool writeString(const QString& text) = 0;
    virtual std::optional<QByteArray> readImageData() { return std::nullopt; }
    // Replaces the clipboard's contents with an image; true on success.
    virtual bool writeImageData(const QByteArray& imageData) { return false; }
    virtual QList<QUrl> readFileURLs() { return {}; }
    // -1 when no change count is available; callers then never think the clipboard changed.
    virtual int changeCount() { return -1; }

protected:
    ClipboardAccessing() = default;
    ClipboardAccessing(const ClipboardAccessing&) = default;
    ClipboardAccessing& operator=(const ClipboardAccessing&) = default;
};

} // namespace quorvel
