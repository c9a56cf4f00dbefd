/*
 * Serves clipboard reads and writes to actions on the main thread and on others. A call ends
 * either in the Direct methods, run on the main thread through onMain, or, from another thread
 * while m_context is set, in the snapshot and staged write held there.
 * prepareForBackgroundExecution fills m_context before a long action; finishBackgroundExecution
 * empties it and applies the staged write. The change count kept in the snapshot, compared with
 * m_changeCount, tells whether the clipboard changed during the run.
 */
#include "platform/clipboard/PasteboardClipboard.h"

#include "actions/BuiltInActionID.h"
#include "execution/ActionRegistryError.h"
#include "l10n/L10n.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QMutexLocker>
#include <QThread>

namespace quorvel {

namespace {

const QString pngType = QStringLiteral("image/png");

} // namespace

PasteboardClipboard::PasteboardClipboard(QClipboard& clipboard, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
{
    connect(&m_clipboard, &QClipboard::dataChanged, this, [this] { ++m_changeCount; });
}

bool PasteboardClipboard::onMainThread() const
{
    return QThread::currentThread() == thread();
}

template <typename Work> auto PasteboardClipboard::onMain(Work work)
{
    // A blocking queued call to one's own thread would deadlock, so on the main thread the work
    // runs at once.
    if (onMainThread())
        return work();
    // Default-made first and then assigned, so `work` has to return a value, even a dummy one; the
    // captured references stay valid because this thread waits.
    decltype(work()) answer {};
    QMetaObject::invokeMethod(this, [&] { answer = work(); }, Qt::BlockingQueuedConnection);
    return answer;
}

template <typename FromSnapshot, typename Direct> auto PasteboardClipboard::read(FromSnapshot fromSnapshot, Direct direct)
{
    if (!onMainThread()) {
        // The lock ends with this block, before onMain can wait: the main thread takes the same
        // lock to prepare or finish a run, and each would otherwise wait for the other.
        QMutexLocker locker(&m_contextLock);
        if (m_context)
            return fromSnapshot(*m_context);
    }
    return onMain(direct);
}

int PasteboardClipboard::changeCount()
{
    return read([](const BackgroundContext& context) { return context.initialChangeCount; }, [this] { return m_changeCount.load(); });
}

std::optional<QString> PasteboardClipboard::readString()
{
    return read([](const BackgroundContext& context) { return context.string; }, [this] { return readStringDirect(); });
}

std::optional<QByteArray> PasteboardClipboard::readImageData()
{
    return read([](const BackgroundContext& context) { return context.imageData; }, [this] { return readImageDataDirect(); });
}

QList<QUrl> PasteboardClipboard::readFileURLs()
{
    // A background run never reads files: its snapshot holds none.
    return read([](const BackgroundContext&) { return QList<QUrl>(); }, [this] { return readFileURLsDirect(); });
}

void PasteboardClipboard::writeString(const QString& text)
{
    if (!stage(StringWrite {text, WritePolicy::always}))
        onMain([&] { writeStringDirect(text); return true; });
}

void PasteboardClipboard::writeStringIfPasteboardUnchanged(const QString& text)
{
    // The policy matters only for a staged write; on the main thread, or with no run in progress,
    // the text is written unconditionally.
    if (!stage(StringWrite {text, WritePolicy::ifPasteboardUnchanged}))
        onMain([&] { writeStringDirect(text); return true; });
}

bool PasteboardClipboard::writeImageData(const QByteArray& imageData)
{
    if (imageData.isEmpty())
        return false;
    // A staged image is reported as written before its bytes are decoded; if they are no image,
    // finishBackgroundExecution turns the outcome into a failure.
    if (stage(ImageWrite {imageData, WritePolicy::always}))
        return true;
    return onMain([&] { return writeImageDataDirect(imageData); });
}

bool PasteboardClipboard::stage(PendingWrite write)
{
    if (onMainThread())
        return false;
    QMutexLocker locker(&m_contextLock);
    if (!m_context)
        return false;
    // In a run whose snapshot took the text, even a plain writeString gets the stricter policy;
    // images keep theirs.
    if (auto* string = std::get_if<StringWrite>(&write); string && m_context->protectsStringWriteFromClipboardChanges)
        string->policy = WritePolicy::ifPasteboardUnchanged;
    // There is one slot: a later write in the same run replaces an earlier one, string or image.
    m_context->pendingWrite = std::move(write);
    return true;
}

void PasteboardClipboard::prepareForBackgroundExecution(const ActionBinding& binding)
{
    Q_ASSERT(onMainThread());
    const QString& target = binding.target;
    const bool wantsString = target == BuiltInActionID::translateClipboardText;
    const bool wantsImage = target == BuiltInActionID::ocrClipboardImage || target == BuiltInActionID::scanQRCodeFromScreenshot;
    BackgroundContext context;
    context.initialChangeCount = m_changeCount.load();
    // Only what the target works on is copied; for other targets the snapshot stays empty and
    // background reads find nothing.
    if (wantsString)
        context.string = readStringDirect();
    if (wantsImage)
        context.imageData = readImageDataDirect();
    context.protectsStringWriteFromClipboardChanges = wantsString;
    QMutexLocker locker(&m_contextLock);
    m_context = std::move(context);
}

ActionOutcome PasteboardClipboard::finishBackgroundExecution(const ActionBinding& binding, ActionOutcome outcome)
{
    Q_ASSERT(onMainThread());
    std::optional<BackgroundContext> context;
    {
        QMutexLocker locker(&m_contextLock);
        // Emptied whatever the outcome, so that later calls reach the clipboard itself and a
        // failed run's staged write is dropped.
        context.swap(m_context);
    }
    if (!outcome.succeeded() || !context || !context->pendingWrite)
        return outcome;
    // Compared before anything is written, as our own write raises the count too. With 7 at the
    // start, a copy made during the run makes it 8, and a text staged as ifPasteboardUnchanged is
    // then not written.
    const bool unchanged = m_changeCount.load() == context->initialChangeCount;
    if (const auto* image = std::get_if<ImageWrite>(&*context->pendingWrite)) {
        if (image->policy == WritePolicy::ifPasteboardUnchanged && !unchanged)
            return outcome;
        if (writeImageDataDirect(image->data))
            return outcome;
        return ActionFailure(ActionRegistryError::withReason(
            ActionRegistryError::Case::screenCaptureFailed, L10nKey::actionErrorNoImageCaptured));
    }
    const auto& string = std::get<StringWrite>(*context->pendingWrite);
    if (string.policy == WritePolicy::always || unchanged) {
        writeStringDirect(string.text);
        return outcome;
    }
    // The text was not written. A translation says so in its result, which remains a success and
    // keeps its receipt.
    if (binding.target != BuiltInActionID::translateClipboardText)
        return outcome;
    return ActionResult {L10n::tr(L10nKey::actionTitleTranslated), L10n::tr(L10nKey::actionDetailClipboardChangedNotOverwritten),
        outcome.result()->receipt};
}

std::optional<QString> PasteboardClipboard::readStringDirect() const
{
    const QMimeData* data = m_clipboard.mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

std::optional<QByteArray> PasteboardClipboard::readImageDataDirect() const
{
    const QMimeData* data = m_clipboard.mimeData(QClipboard::Clipboard);
    if (!data)
        return std::nullopt;
    if (data->hasFormat(pngType)) {
        QByteArray png = data->data(pngType);
        if (!png.isEmpty())
            return png;
    }
    if (!data->hasImage())
        return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

QList<QUrl> PasteboardClipboard::readFileURLsDirect() const
{
    const QMimeData* data = m_clipboard.mimeData(QClipboard::Clipboard);
    if (!data || !data->hasUrls())
        return {};
    QList<QUrl> files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile())));
    }
    return files;
}

void PasteboardClipboard::writeStringDirect(const QString& text)
{
    m_clipboard.setText(text, QClipboard::Clipboard);
}

bool PasteboardClipboard::writeImageDataDirect(const QByteArray& imageData)
{
    // Bytes that are no image are refused, leaving the clipboard as it was.
    const QImage image = QImage::fromData(imageData);
    if (image.isNull())
        return false;
    auto* data = new QMimeData;
    data->setImageData(image);
    // The original PNG bytes go along so that readImageDataDirect can return them as they are; an
    // image in another format, such as JPEG, is read back encoded anew as PNG.
    if (imageData.startsWith("\x89PNG"))
        data->setData(pngType, imageData);
    m_clipboard.setMimeData(data, QClipboard::Clipboard);
    return true;
}

bool PasteboardClipboard::isMarkedNotForHistory(const QMimeData& data)
{
    static const QString markers[] = {
        QStringLiteral("org.nspasteboard.ConcealedType"),
        QStringLiteral("org.nspasteboard.TransientType"),
        QStringLiteral("org.nspasteboard.AutoGeneratedType"),
    };
    // A marker counts by its mere presence, whatever its data; the KDE hint counts only by its
    // value.
    for (const QString& marker : markers) {
        if (data.hasFormat(marker))
            return true;
    }
    const QString kdeHint = QStringLiteral("x-kde-passwordManagerHint");
    return data.hasFormat(kdeHint) && data.data(kdeHint).trimmed() == "secret";
}

} // namespace quorvel
