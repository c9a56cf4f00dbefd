/*
 * Offers the clipboard's content by type and keeps a change count, which Qt does not provide.
 * Reads go through offered(), so without a clipboard they find nothing. Both write methods end in
 * write(), which shares m_writing and m_ownWriteUnreported with selectionChanged() so that a write
 * is counted by the time it returns and not again when Qt reports it late. Changes reported
 * outside a write also send the queued notice.
 */
#include "platform/clipboard/QtClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quorvel {

QClipboard* QtClipboardPasteboard::applicationClipboard()
{
    // Without a GUI application the cast gives null, and QGuiApplication::clipboard() is not
    // called.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QtClipboardPasteboard::QtClipboardPasteboard(QClipboard* clipboard, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
{
    if (!m_clipboard)
        return;
    connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        // Qt signals the X11 mouse selection here too; it is not counted.
        if (mode == QClipboard::Clipboard)
            selectionChanged();
    });
}

void QtClipboardPasteboard::selectionChanged()
{
    // Qt may report our own write once more after it returned; that change is already counted.
    if (m_ownWriteUnreported && !m_writing && m_clipboard->ownsClipboard()) {
        m_ownWriteUnreported = false;
        return;
    }
    m_ownWriteUnreported = false;
    ++m_changeCount;
    if (m_writing)
        return;
    // Queued, so that the history never reads the clipboard from inside Qt's notification.
    QMetaObject::invokeMethod(this, [this] {
        // Checked at delivery, so the notice set by then is the one called.
        if (m_notice)
            m_notice();
    }, Qt::QueuedConnection);
}

const QMimeData* QtClipboardPasteboard::offered() const
{
    return m_clipboard ? m_clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

std::optional<QStringList> QtClipboardPasteboard::types() const
{
    const QMimeData* content = offered();
    if (!content)
        return std::nullopt;
    const QStringList formats = content->formats();
    // An unowned selection offers no type at all: there is nobody to ask.
    if (formats.isEmpty() && !m_clipboard->ownsClipboard())
        return std::nullopt;
    // An empty list, unlike nothing, means our own content without any type.
    return formats;
}

QByteArray QtClipboardPasteboard::data(const QString& mimeType) const
{
    const QMimeData* content = offered();
    return content && content->hasFormat(mimeType) ? content->data(mimeType) : QByteArray();
}

std::optional<QString> QtClipboardPasteboard::text() const
{
    const QMimeData* content = offered();
    if (!content || !content->hasText())
        return std::nullopt;
    return content->text();
}

QList<QUrl> QtClipboardPasteboard::urls() const
{
    const QMimeData* content = offered();
    return content && content->hasUrls() ? content->urls() : QList<QUrl>();
}

bool QtClipboardPasteboard::writeText(const QString& text)
{
    auto* content = new QMimeData;
    content->setText(text);
    return write(content);
}

bool QtClipboardPasteboard::writeData(const QList<std::pair<QString, QByteArray>>& representations)
{
    if (representations.isEmpty())
        return false;
    auto* content = new QMimeData;
    for (const auto& [mimeType, bytes] : representations)
        content->setData(mimeType, bytes);
    return write(content);
}

bool QtClipboardPasteboard::write(QMimeData* content)
{
    if (!m_clipboard) {
        // No clipboard took the content over, so it is deleted here.
        delete content;
        return false;
    }
    const qint64 before = m_changeCount;
    m_writing = true;
    m_clipboard->setMimeData(content, QClipboard::Clipboard); // the clipboard owns it now
    m_writing = false;
    // If Qt reported the write during setMimeData, selectionChanged() has counted it, say from 4
    // to 5. Otherwise it is raised to 5 here, and the flag makes a late report leave it at 5,
    // provided the clipboard is still ours.
    if (m_changeCount == before) {
        ++m_changeCount;
        m_ownWriteUnreported = true;
    }
    return true;
}

} // namespace quorvel
