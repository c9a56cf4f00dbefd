#include "core/clipboard/ClipboardCopyBack.h"

#include "core/clipboard/ClipboardCapturePolicy.h"
#include "core/clipboard/ClipboardHistoryStore.h"

#include <QUrl>
#include <QUuid>

namespace quorvel {

bool ClipboardCopyBack::ImageRequest::isCancelled()
{
    std::lock_guard lock(mutex);
    return cancelled;
}

void ClipboardCopyBack::ImageRequest::cancel()
{
    std::lock_guard lock(mutex);
    cancelled = true;
}

ClipboardCopyBack::ClipboardCopyBack(ClipboardPasteboard& pasteboard, qint64 imageByteLimit,
    OnSuccess onSuccess, std::function<QDateTime()> clock)
    : m_pasteboard(pasteboard)
    , m_imageByteLimit(imageByteLimit)
    , m_onSuccess(std::move(onSuccess))
    , m_clock(std::move(clock))
{
}

ClipboardCopyBack::~ClipboardCopyBack()
{
    // A preparation still queued stops at its next check instead of decoding for nobody.
    if (m_imageRequest)
        m_imageRequest->cancel();
}

QList<std::pair<QString, QByteArray>> ClipboardCopyBack::fileRepresentations(const QStringList& paths)
{
    QByteArray uriList;
    QByteArray copiedFiles = "copy";
    for (const QString& path : paths) {
        const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
        uriList += url + "\r\n";
        copiedFiles += '\n' + url;
    }
    return { { QLatin1String(ClipboardCapturePolicy::uriListType), uriList },
        { QLatin1String(ClipboardCapturePolicy::copiedFilesType), copiedFiles } };
}

quint64 ClipboardCopyBack::beginRequest()
{
    if (m_imageRequest) {
        m_imageRequest->cancel();
        m_imageRequest.reset();
    }
    return ++m_requestId;
}

void ClipboardCopyBack::finish(bool written, quint64 requestId, const Completion& completion)
{
    if (requestId != m_requestId) {
        completion(ClipboardCopyBackResult::superseded);
        return;
    }
    if (!written) {
        completion(ClipboardCopyBackResult::failed);
        return;
    }
    m_lastCopyBackAt = m_clock();
    m_onSuccess(m_pasteboard.changeCount());
    completion(ClipboardCopyBackResult::success);
}

void ClipboardCopyBack::copyBack(
    const ClipboardEntry& entry, const ShouldCommit& shouldCommit, const Completion& completion)
{
    if (!shouldCommit()) {
        completion(ClipboardCopyBackResult::superseded);
        return;
    }
    const quint64 requestId = beginRequest();
    switch (entry.kind) {
    case ClipboardItemKind::text:
        finish(m_pasteboard.writeText(entry.content.toString()), requestId, completion);
        return;
    case ClipboardItemKind::fileURL:
        finish(
            m_pasteboard.writeData(fileRepresentations({ entry.content.toString() })), requestId, completion);
        return;
    case ClipboardItemKind::image:
        copyImage(entry, requestId, shouldCommit, completion);
        return;
    }
}

void ClipboardCopyBack::copyBack(
    const ClipboardEntryList& entries, const ShouldCommit& shouldCommit, const Completion& completion)
{
    if (entries.isEmpty()) {
        completion(ClipboardCopyBackResult::failed);
        return;
    }
    if (entries.size() == 1) {
        copyBack(entries.first(), shouldCommit, completion);
        return;
    }
    const bool allTexts = std::all_of(entries.cbegin(), entries.cend(),
        [](const ClipboardEntry& entry) { return entry.kind == ClipboardItemKind::text; });
    if (allTexts) {
        const QString joined = *ClipboardHistoryStore::combinedText(entries);
        // Never recorded: it exists only to be written.
        const ClipboardEntry combined { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
            ClipboardItemKind::text, joined, joined, false, m_clock(), std::nullopt };
        copyBack(combined, shouldCommit, completion);
        return;
    }
    QStringList paths;
    for (const ClipboardEntry& entry : entries) {
        if (entry.kind != ClipboardItemKind::fileURL) {
            completion(
                shouldCommit() ? ClipboardCopyBackResult::failed : ClipboardCopyBackResult::superseded);
            return;
        }
        paths.append(entry.content.toString());
    }
    if (!shouldCommit()) {
        completion(ClipboardCopyBackResult::superseded);
        return;
    }
    const quint64 requestId = beginRequest();
    finish(m_pasteboard.writeData(fileRepresentations(paths)), requestId, completion);
}

void ClipboardCopyBack::copyImage(const ClipboardEntry& entry, quint64 requestId,
    const ShouldCommit& shouldCommit, const Completion& completion)
{
    const std::optional<QString> path = entry.imageAsset && m_folder
        ? m_folder->readableAssetPath(entry.imageAsset->relativePath)
        : std::nullopt;
    const std::optional<ClipboardImageFormat> format = entry.imageAsset
        ? ClipboardImageFormats::fromPasteboardType(entry.imageAsset->uniformType)
        : std::nullopt;
    if (!path || !format) {
        completion(ClipboardCopyBackResult::failed);
        return;
    }
    const qint64 startCount = m_pasteboard.changeCount();
    auto request = std::make_shared<ImageRequest>();
    m_imageRequest = request;
    m_copyQueue.post<std::optional<PreparedClipboardImage>>(
        [path = *path, format = *format, byteLimit = m_imageByteLimit, request] {
            return PreparedClipboardImage::prepare(
                path, format, byteLimit, [&request] { return !request->isCancelled(); });
        },
        this,
        [this, requestId, request, startCount, shouldCommit, completion](
            std::optional<PreparedClipboardImage> prepared) {
            writeImage(prepared, requestId, request, startCount, shouldCommit, completion);
        });
}

void ClipboardCopyBack::writeImage(const std::optional<PreparedClipboardImage>& prepared, quint64 requestId,
    const std::shared_ptr<ImageRequest>& request, qint64 startCount, const ShouldCommit& shouldCommit,
    const Completion& completion)
{
    if (m_imageRequest == request)
        m_imageRequest.reset();
    if (requestId != m_requestId || request->isCancelled() || !shouldCommit()
        || m_pasteboard.changeCount() != startCount) {
        completion(ClipboardCopyBackResult::superseded);
        return;
    }
    if (!prepared) {
        completion(ClipboardCopyBackResult::failed);
        return;
    }
    QList<std::pair<QString, QByteArray>> representations {
        { ClipboardImageFormats::mimeType(prepared->primaryFormat), prepared->primaryData }
    };
    if (prepared->alternateData && prepared->alternateFormat)
        representations.append(
            { ClipboardImageFormats::mimeType(*prepared->alternateFormat), *prepared->alternateData });
    finish(m_pasteboard.writeData(representations), requestId, completion);
}

} // namespace quorvel
