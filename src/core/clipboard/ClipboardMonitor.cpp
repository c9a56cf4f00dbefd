#include "core/clipboard/ClipboardMonitor.h"

#include "core/clipboard/ClipboardCapturePolicy.h"
#include "core/clipboard/ClipboardHistoryFile.h"
#include "core/clipboard/ClipboardPreviewText.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"

#include <QUuid>

#include <utility>

namespace quorvel {
namespace {

bool hasNonSpace(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return true;
    }
    return false;
}

QString newEntryId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

ClipboardMonitor::ClipboardMonitor(ClipboardPasteboard& pasteboard,
    std::unique_ptr<ClipboardPollTimer> pollTimer, Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_pasteboard(pasteboard)
    , m_pollTimer(std::move(pollTimer))
    , m_imageProcessor(std::move(configuration.imageProcessor))
    , m_imageAssetWriter(std::move(configuration.imageAssetWriter))
    , m_clock(std::move(configuration.clock))
    , m_imageByteLimit(std::max<qint64>(configuration.imageByteLimit, 1))
    , m_lastChangeCount(pasteboard.changeCount())
    , m_copyBack(
          pasteboard, m_imageByteLimit, [this](qint64 changeCount) { m_lastChangeCount = changeCount; })
{
    ClipboardEntryList entries;
    bool cleanUpAssets = false;
    if (configuration.historyFilePath) {
        const ClipboardHistoryFolder folder(*configuration.historyFilePath);
        ClipboardHistoryFile::Loaded loaded = ClipboardHistoryFile::load(folder, m_clock());
        entries = std::move(loaded.entries);
        m_loadNotice = std::move(loaded.notice);
        // An unreadable file that could not be set aside must not be overwritten: this session
        // then keeps its history in memory only, as without a file.
        if (loaded.mayWrite) {
            m_folder = folder;
            m_persistence = std::make_shared<ClipboardHistoryPersistence>(folder,
                ClipboardHistoryFile::assetNamesInSetAsideFiles(folder),
                std::move(configuration.historyWriter), std::move(configuration.historyAssetSweeper));
        }
        cleanUpAssets = loaded.mayWrite && loaded.assetsMatchEntries;
    }
    m_store = ClipboardHistoryStore(std::move(entries), configuration.capacity,
        ClipboardHistoryStore::defaultImageCapacity, m_imageByteLimit);
    // Every copy is weighed against each entry's canonical key. Made on the main thread, a large
    // history's keys would hold up the first copy there, up to a second for decomposed text; the
    // queue makes them ahead of every capture, which is queued later, so they are in before the
    // first copy is weighed.
    if (!m_store.entries().isEmpty()) {
        m_workQueue.post<QList<quint64>>(
            [entries = m_store.entries()] { return ClipboardHistoryStore::canonicalKeysOf(entries); }, this,
            [this](const QList<quint64>& keys) { m_store.adoptCanonicalKeys(keys); });
    }
    if (cleanUpAssets) {
        m_workQueue.post([persistence = m_persistence, referenced = m_store.referencedImageRelativePaths()] {
            persistence->removeUnreferencedAssets(referenced);
        });
    }
    m_copyBack.setFolder(m_folder);
    // Deferred: our own copy-back raises the notice from inside its write, before it has marked
    // the new change count as seen; polling later finds it seen and records nothing.
    m_pasteboard.setChangeNotice([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isPolling())
                    captureIfChanged(false);
            },
            Qt::QueuedConnection);
    });
}

ClipboardMonitor::~ClipboardMonitor()
{
    m_pasteboard.setChangeNotice({});
    m_pollTimer->stop();
}

void ClipboardMonitor::start(std::chrono::milliseconds interval, StartBehavior behavior)
{
    if (m_pollTimer->isActive())
        return;
    if (behavior == StartBehavior::skipCurrent)
        m_lastChangeCount = m_pasteboard.changeCount();
    else
        captureIfChanged(true);
    m_pollTimer->start(interval, [this] { captureIfChanged(false); });
}

void ClipboardMonitor::stop()
{
    m_pollTimer->stop();
}

bool ClipboardMonitor::isPolling() const
{
    return m_pollTimer->isActive();
}

void ClipboardMonitor::setEnabled(bool enabled)
{
    if (m_enabled && !enabled)
        ++m_captureGeneration;
    m_enabled = enabled;
}

void ClipboardMonitor::captureIfChanged(bool force)
{
    const qint64 changeCount = m_pasteboard.changeCount();
    if (!force && changeCount == m_lastChangeCount)
        return;
    // From here this change is spent: whatever follows, no later poll looks at it again.
    m_lastChangeCount = changeCount;
    if (!m_enabled || !acceptsPasteboardGeneration(changeCount))
        return;
    std::optional<CapturedContent> content = readContent();
    if (!content || !acceptsPasteboardGeneration(changeCount))
        return;
    enqueue(std::move(*content), m_captureGeneration);
}

bool ClipboardMonitor::acceptsPasteboardGeneration(qint64 changeCount) const
{
    if (m_pasteboard.changeCount() != changeCount)
        return false;
    const std::optional<QStringList> types = m_pasteboard.types();
    return m_pasteboard.changeCount() == changeCount && types
        && ClipboardCapturePolicy::allowsRecording(*types);
}

std::optional<ClipboardMonitor::CapturedContent> ClipboardMonitor::readContent() const
{
    const QStringList types = m_pasteboard.types().value_or(QStringList());
    std::optional<ImageCapture> image;
    const auto offered = [&](ClipboardImageFormat format) {
        const QString mime = ClipboardImageFormats::mimeType(format);
        if (image || !types.contains(mime))
            return;
        QByteArray data = m_pasteboard.data(mime);
        if (!data.isEmpty())
            image = ImageCapture { std::move(data), format };
    };
    offered(ClipboardImageFormat::png);
    offered(ClipboardImageFormat::tiff);
    for (qsizetype i = 0; !image && i < types.size(); ++i) {
        if (!types[i].startsWith(QLatin1String("image/")))
            continue;
        QByteArray data = m_pasteboard.data(types[i]);
        if (!data.isEmpty())
            image = ImageCapture { std::move(data), std::nullopt };
    }
    if (image) {
        // Too large an image spoils the whole copy, even when it also offers text.
        if (image->data.size() > m_store.imageByteLimit())
            return std::nullopt;
        return CapturedContent(std::move(*image));
    }
    // File managers offer the copied files' paths as text besides the list; the list is what
    // the user copied, and only a file entry pastes files again.
    for (const QUrl& url : m_pasteboard.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return CapturedContent(url);
    }
    if (const std::optional<QString> text = m_pasteboard.text(); text && hasNonSpace(*text))
        return CapturedContent(*text);
    return std::nullopt;
}

void ClipboardMonitor::enqueue(CapturedContent content, quint64 generation)
{
    if (const QUrl* url = std::get_if<QUrl>(&content)) {
        const QString path = url->toLocalFile();
        // Nothing to prepare, but the capture keeps its place behind those already queued.
        m_workQueue.post<std::optional<PreparedCapture>>(
            [path] {
                return std::optional(
                    PreparedCapture { ClipboardHistoryStore::prepare(ClipboardItemKind::fileURL, path),
                        ClipboardPreviewText::fileURL(path), std::nullopt });
            },
            this,
            [this, generation](std::optional<PreparedCapture> prepared) { commit(*prepared, generation); });
        return;
    }
    if (QString* text = std::get_if<QString>(&content)) {
        m_workQueue.post<std::optional<PreparedCapture>>(
            [text = std::move(*text)] {
                return std::optional(
                    PreparedCapture { ClipboardHistoryStore::prepare(ClipboardItemKind::text, text),
                        ClipboardPreviewText::text(text), std::nullopt });
            },
            this,
            [this, generation](std::optional<PreparedCapture> prepared) { commit(*prepared, generation); });
        return;
    }
    if (!m_folder)
        return; // images live in files; without a history file there is nowhere to keep them
    ImageCapture image = std::get<ImageCapture>(std::move(content));
    const qint64 byteLimit = m_store.imageByteLimit();
    m_workQueue.post<std::optional<PreparedCapture>>(
        [image = std::move(image), byteLimit, processor = m_imageProcessor, writer = m_imageAssetWriter,
            persistence = m_persistence]() -> std::optional<PreparedCapture> {
            QByteArray data = image.data;
            if (!image.format) {
                std::optional<QByteArray> tiff = ClipboardImageProcessor::convertedToTiff(data);
                if (!tiff || tiff->size() > byteLimit)
                    return std::nullopt;
                data = std::move(*tiff);
            }
            const ClipboardImageFormat format = image.format.value_or(ClipboardImageFormat::tiff);
            const std::optional<ClipboardProcessedImage> processed = processor.process(data, format);
            if (!processed)
                return std::nullopt;
            const ClipboardHistoryFolder& folder = persistence->folder();
            const std::optional<QString> destination = folder.assetPath(processed->relativePath());
            QString error;
            if (!destination)
                return std::nullopt;
            if (!folder.ensureAssetsFolder(&error)) {
                SystemLog::write(SystemLog::clipboardImageSaveFailed, error);
                return std::nullopt;
            }
            const std::optional<ClipboardImageAsset> asset = writer.write(*processed, *destination);
            if (!asset)
                return std::nullopt;
            persistence->markInFlight(asset->relativePath);
            return PreparedCapture { ClipboardHistoryStore::prepare(
                                         ClipboardItemKind::image, asset->relativePath),
                ClipboardPreviewText::image(*asset, format), asset };
        },
        this,
        [this, generation](std::optional<PreparedCapture> prepared) {
            if (prepared)
                commit(*prepared, generation);
        });
}

void ClipboardMonitor::commit(const PreparedCapture& capture, quint64 generation)
{
    const bool current = generation == m_captureGeneration && m_enabled;
    // The capture's text was converted, hashed and measured on the work queue: a long copy costs
    // the main thread only its place in the history.
    const bool recorded
        = current && m_store.record(capture.stored, capture.preview, capture.asset, newEntryId(), m_clock());
    if (current && !recorded
        && !m_store.fitsInFile(
            { {}, capture.stored.kind, capture.stored.content, capture.preview, false, {}, capture.asset }))
        emit captureTooLarge();
    std::optional<ClipboardPersistenceSnapshot> snapshot;
    if (recorded)
        snapshot = persistenceSnapshot();
    if (capture.asset || snapshot) {
        std::function<void()> release;
        if (capture.asset) {
            const QString assetPath = capture.asset->relativePath;
            const bool referenced = m_store.referencedImageRelativePaths().contains(assetPath);
            release = [persistence = m_persistence, assetPath, recorded, referenced] {
                persistence->releaseInFlight(assetPath, !recorded, referenced);
            };
        }
        persist(std::move(release), std::move(snapshot));
    }
    if (recorded)
        notifyChange();
}

void ClipboardMonitor::persist(
    std::function<void()> before, std::optional<ClipboardPersistenceSnapshot> snapshot)
{
    if (!m_persistence)
        return;
    if (before)
        m_workQueue.post(std::move(before));
    // A state offered while a save waits for the writer replaces that save's state: the one save
    // queued writes the newest state when its turn comes.
    if (snapshot && m_persistence->offer(std::move(*snapshot))) {
        m_workQueue.post<ClipboardHistoryPersistence::Outcome>(
            [persistence = m_persistence] { return persistence->persistNewest(); }, this,
            [this](const ClipboardHistoryPersistence::Outcome& outcome) { reportSave(outcome); });
    }
}

void ClipboardMonitor::reportSave(const ClipboardHistoryPersistence::Outcome& outcome)
{
    const bool wasFailing = std::exchange(m_saveFailing, !outcome.ok);
    if (!outcome.ok && !wasFailing)
        emit historySaveFailed(L10n::tr(L10nKey::clipboardHistoryNotSavedFormat, outcome.error));
}

std::optional<ClipboardPersistenceSnapshot> ClipboardMonitor::persistenceSnapshot()
{
    if (!m_persistence)
        return std::nullopt;
    return ClipboardPersistenceSnapshot { ++m_nextPersistenceRevision, m_store.entries(),
        m_store.referencedImageRelativePaths() };
}

void ClipboardMonitor::mutate(const std::function<void(ClipboardHistoryStore&)>& change)
{
    change(m_store);
    if (std::optional<ClipboardPersistenceSnapshot> snapshot = persistenceSnapshot())
        persist({}, std::move(snapshot));
    notifyChange();
}

void ClipboardMonitor::notifyChange()
{
    if (m_onChange)
        m_onChange();
    emit historyChanged();
}

void ClipboardMonitor::togglePin(const QString& id)
{
    mutate([&id](ClipboardHistoryStore& store) { store.togglePin(id); });
}

void ClipboardMonitor::remove(const QSet<QString>& ids)
{
    mutate([&ids](ClipboardHistoryStore& store) { store.remove(ids); });
}

void ClipboardMonitor::clear()
{
    ++m_captureGeneration;
    mutate([](ClipboardHistoryStore& store) { store.clearUnpinned(); });
}

std::optional<QString> ClipboardMonitor::combinedTextForBatch(const ClipboardEntryList& entries)
{
    if (entries.size() < 2)
        return std::nullopt;
    for (const ClipboardEntry& entry : entries) {
        if (entry.kind != ClipboardItemKind::text)
            return std::nullopt;
    }
    return ClipboardHistoryStore::combinedText(entries);
}

void ClipboardMonitor::flush(std::function<void(ClipboardHistoryPersistence::Outcome)> completion)
{
    // The last save must hold every copy noticed before this call. A notice still queued here is
    // read first; the captures being prepared on the work queue come back here in order and queue
    // their saves; only behind those does the retry go. Each step runs after the one before it
    // in the same queue, so none of them can be overtaken.
    if (m_persistence) {
        m_persistence->hurry();
        m_persistence->expectFlush();
    }
    QMetaObject::invokeMethod(
        this,
        [this, completion = std::move(completion)]() mutable {
            m_workQueue.post<bool>([] { return true; }, this,
                [this, completion = std::move(completion)](bool) mutable {
                    m_workQueue.post<ClipboardHistoryPersistence::Outcome>(
                        [persistence = m_persistence] {
                            return persistence ? persistence->flush()
                                               : ClipboardHistoryPersistence::Outcome {};
                        },
                        this, std::move(completion));
                });
        },
        Qt::QueuedConnection);
}

std::shared_ptr<const WriteProgress> ClipboardMonitor::saveProgress() const
{
    return m_persistence ? m_persistence->progress() : nullptr;
}

void ClipboardMonitor::loadPreviewImage(
    const ClipboardEntry& entry, qint64 maxPixelSize, std::function<void(std::optional<QImage>)> completion)
{
    const std::optional<QString> path = entry.kind == ClipboardItemKind::image && entry.imageAsset && m_folder
        ? m_folder->readableAssetPath(entry.imageAsset->relativePath)
        : std::nullopt;
    if (!path) {
        completion(std::nullopt);
        return;
    }
    m_previewLoader.load(
        *path, entry.imageAsset->sha256, maxPixelSize, m_imageByteLimit, std::move(completion));
}

void ClipboardMonitor::loadOriginalImage(
    const ClipboardEntry& entry, std::function<void(std::optional<ClipboardLoadedOriginalImage>)> completion)
{
    const std::optional<QString> path = entry.imageAsset && m_folder
        ? m_folder->readableAssetPath(entry.imageAsset->relativePath)
        : std::nullopt;
    if (!path) {
        completion(std::nullopt);
        return;
    }
    m_previewLoader.loadOriginal(*path, m_imageByteLimit, std::move(completion));
}

void ClipboardMonitor::copyBack(const ClipboardEntry& entry, ClipboardCopyBack::ShouldCommit shouldCommit,
    ClipboardCopyBack::Completion completion)
{
    m_copyBack.copyBack(entry, std::move(shouldCommit), std::move(completion));
}

void ClipboardMonitor::copyBack(const ClipboardEntryList& entries,
    ClipboardCopyBack::ShouldCommit shouldCommit, ClipboardCopyBack::Completion completion)
{
    m_copyBack.copyBack(entries, std::move(shouldCommit), std::move(completion));
}

} // namespace quorvel
