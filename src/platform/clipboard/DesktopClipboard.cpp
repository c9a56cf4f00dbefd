#include "platform/clipboard/DesktopClipboard.h"

#include "core/execution/ActionRegistryError.h"
#include "core/execution/UnicodeText.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "platform/x11/X11ClipboardClaim.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <utility>

namespace quorvel {

namespace {

const QString pngType = QStringLiteral("image/png");
const QString plainTextType = QStringLiteral("text/plain");
// Asked for by this name, Qt's X11 clipboard hands over the owner's bytes undecoded; "text/plain"
// comes back already decoded, malformed sequences replaced.
const QString utf8TextTypes[] = { QStringLiteral("text/plain;charset=utf-8") };
} // namespace

QClipboard* DesktopClipboard::applicationClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

DesktopClipboard::DesktopClipboard(QClipboard* clipboard, QObject* parent)
    : DesktopClipboard(clipboard, std::make_unique<X11ClipboardClaim>(), parent)
{
}

DesktopClipboard::DesktopClipboard(
    QClipboard* clipboard, std::unique_ptr<ClipboardClaim> claim, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_claim(std::move(claim))
{
    if (!m_clipboard)
        return;
    connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            selectionChanged();
    });
}

DesktopClipboard::~DesktopClipboard() = default;

void DesktopClipboard::selectionChanged()
{
    if (m_offering)
        return;
    if (m_lastWrite && !m_clipboard->ownsClipboard() && m_claim->holds()) {
        // Qt dropped what we wrote on late news of an older claim by another owner, which ours
        // had already overtaken: the clipboard is still ours, so the same content is offered again.
        offer(m_lastWrite);
        return;
    }
    // Qt may report our own write once more after it returned; that change is already counted.
    if (m_ownWriteUnreported && !m_writing && m_clipboard->ownsClipboard()) {
        m_ownWriteUnreported = false;
        return;
    }
    m_lastWrite = nullptr;
    m_ownWriteUnreported = false;
    countChange();
}

void DesktopClipboard::countChange()
{
    ++m_changeCount;
    // Queued, so that the history never reads the clipboard from inside Qt's notification, and
    // only after a write of the history's own has returned and been taken into account.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_notice)
                m_notice();
        },
        Qt::QueuedConnection);
}

const QMimeData* DesktopClipboard::offered() const
{
    return m_clipboard ? m_clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

std::optional<QStringList> DesktopClipboard::types() const
{
    const QMimeData* content = offered();
    if (!content)
        return std::nullopt;
    const QStringList formats = content->formats();
    // An unowned selection offers no type at all: there is nobody to ask.
    if (formats.isEmpty() && !m_clipboard->ownsClipboard())
        return std::nullopt;
    return formats;
}

QByteArray DesktopClipboard::data(const QString& mimeType) const
{
    const QMimeData* content = offered();
    return content && content->hasFormat(mimeType) ? content->data(mimeType) : QByteArray();
}

std::optional<QString> DesktopClipboard::text() const
{
    const QMimeData* content = offered();
    // hasText() and text() also answer with the URL list when no text is offered: a copied file
    // is no text.
    if (!content || !content->hasFormat(plainTextType))
        return std::nullopt;
    return content->text();
}

QList<QUrl> DesktopClipboard::urls() const
{
    const QMimeData* content = offered();
    return content && content->hasUrls() ? content->urls() : QList<QUrl>();
}

bool DesktopClipboard::writeText(const QString& text)
{
    return write([text] {
        auto* content = new QMimeData;
        content->setText(text);
        return content;
    });
}

bool DesktopClipboard::writeData(const QList<std::pair<QString, QByteArray>>& representations)
{
    if (representations.isEmpty())
        return false;
    return write([representations] {
        auto* content = new QMimeData;
        for (const auto& [mimeType, bytes] : representations)
            content->setData(mimeType, bytes);
        return content;
    });
}

bool DesktopClipboard::write(const ContentMaker& make)
{
    if (!m_clipboard)
        return false;
    const qint64 before = m_changeCount;
    m_writing = true;
    m_lastWrite = nullptr;
    m_clipboard->setMimeData(make(), QClipboard::Clipboard); // the clipboard owns it now
    const bool claimed = m_claim->settle();
    m_writing = false;
    if (claimed)
        m_lastWrite = make;
    if (m_changeCount == before) {
        // Every change comes with its notice: the history looks at the clipboard then only.
        countChange();
        m_ownWriteUnreported = true;
    }
    if (!claimed)
        SystemLog::write(
            SystemLog::clipboardWriteNotTaken, QStringLiteral("the desktop kept another owner's content"));
    return claimed;
}

void DesktopClipboard::offer(const ContentMaker& make)
{
    m_offering = true;
    m_clipboard->setMimeData(make(), QClipboard::Clipboard);
    if (!m_claim->settle())
        m_lastWrite = nullptr;
    m_offering = false;
}

int DesktopClipboard::changeCount()
{
    return int(m_changeCount);
}

std::optional<QString> DesktopClipboard::readString()
{
    const ActionText answer = actionText();
    if (answer.malformedUTF8)
        throw ActionRegistryError::withReason(
            ActionRegistryError::Case::transformFailed, L10nKey::actionErrorInvalidUTF8);
    return answer.text;
}

DesktopClipboard::ActionText DesktopClipboard::actionText() const
{
    const std::optional<QString> offeredText = text();
    if (!offeredText || m_clipboard->ownsClipboard())
        return { offeredText };
    const QMimeData* content = offered();
    for (const QString& type : utf8TextTypes) {
        QByteArray bytes = content->data(type);
        if (bytes.isEmpty())
            continue;
        // Some owners end the text with a NUL, which is no part of it.
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        std::optional<QString> decoded = UnicodeText::decodedUTF8(bytes);
        return { decoded, !decoded };
    }
    // Qt hands UTF8_STRING over only decoded, malformed sequences already replaced by U+FFFD; such
    // text is refused too, at the price of refusing the rare copy that holds U+FFFD itself.
    if (offeredText->contains(QChar::ReplacementCharacter))
        return { std::nullopt, true };
    return { offeredText };
}

std::optional<QByteArray> DesktopClipboard::readImageData()
{
    return imageDataDirect();
}

QList<QUrl> DesktopClipboard::readFileURLs()
{
    QList<QUrl> files;
    for (const QUrl& url : urls()) {
        if (url.isLocalFile())
            files.append(QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile())));
    }
    return files;
}

bool DesktopClipboard::writeString(const QString& text)
{
    return writeText(text);
}

bool DesktopClipboard::writeImageData(const QByteArray& imageData)
{
    return !imageData.isEmpty() && writeImageDataDirect(imageData);
}

std::optional<QByteArray> DesktopClipboard::imageDataDirect() const
{
    const QMimeData* content = offered();
    if (!content)
        return std::nullopt;
    if (content->hasFormat(pngType)) {
        QByteArray png = content->data(pngType);
        if (!png.isEmpty())
            return png;
    }
    if (!content->hasImage())
        return std::nullopt;
    const QImage image = qvariant_cast<QImage>(content->imageData());
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

bool DesktopClipboard::writeImageDataDirect(const QByteArray& imageData)
{
    // Bytes that are no image are refused, leaving the clipboard as it was.
    const QImage image = QImage::fromData(imageData);
    if (image.isNull())
        return false;
    return write([image, imageData] {
        auto* content = new QMimeData;
        content->setImageData(image);
        if (imageData.startsWith("\x89PNG"))
            content->setData(pngType, imageData);
        return content;
    });
}

} // namespace quorvel
