/*
 * Shows the library as a list of row widgets and turns the buttons and double clicks into library
 * changes or resume requests. Each change ends in reload(), which rebuilds every row from the
 * library, so list row n and m_entries[n] stand for the same entry. Thumbnails travel separately:
 * a painted row asks, a background queue decodes, and the result is matched to rows by entry ID.
 * The cached, pending and failed sets keep one entry from being decoded twice at the same time.
 */
#include "app/annotation/AnnotationLibraryWindow.h"

#include "app/annotation/AnnotationLibraryRowView.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/views/ElidingLabel.h"
#include "core/actions/BuiltInActionID.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/annotation/AnnotationLibraryError.h"
#include "core/annotation/AnnotationLibraryImage.h"
#include "core/annotation/AnnotationLibraryRowText.h"
#include "core/execution/FeedbackTiming.h"
#include "core/foundation/FileError.h"
#include "core/foundation/SerialQueue.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/l10n/SaveFailureText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {
namespace {
constexpr QSize contentSize(560, 460);
} // namespace

AnnotationLibraryWindow::AnnotationLibraryWindow(AnnotationLibrary& library, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_library(library)
    , m_decoder(std::make_unique<SerialQueue>(QStringLiteral("com.quorvel.annotation-thumbnails")))
    , m_list(new QListWidget)
    , m_status(new ElidingLabel(QString()))
    , m_open(new QPushButton)
    , m_pin(new QPushButton)
    , m_delete(new QPushButton)
{
    setObjectName(QStringLiteral("annotationLibrary"));
    resize(contentSize);
    m_open->setObjectName(QStringLiteral("open"));
    m_pin->setObjectName(QStringLiteral("pinUnpin"));
    m_delete->setObjectName(QStringLiteral("delete"));
    m_status->setForegroundRole(QPalette::PlaceholderText);

    // The buttons, list and status label are created without a parent; the window adopts them when
    // these layouts are installed on it.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    bar->setContentsMargins(12, 10, 12, 0);
    for (QPushButton* button : { m_open, m_pin, m_delete }) {
        button->setAutoDefault(false);
        bar->addWidget(button);
    }
    bar->addWidget(m_status, 1);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(bar);
    layout->addWidget(m_list, 1);

    connect(m_open, &QPushButton::clicked, this, &AnnotationLibraryWindow::openSelected);
    connect(m_pin, &QPushButton::clicked, this, &AnnotationLibraryWindow::togglePinSelected);
    connect(m_delete, &QPushButton::clicked, this, &AnnotationLibraryWindow::deleteSelected);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { resumeRow(m_list->row(item)); });
    retranslate();
}

AnnotationLibraryWindow::~AnnotationLibraryWindow()
{
    // Raised before the queue is destroyed, so a job that starts from here on returns a null image
    // at once instead of decoding.
    m_closing->store(true);
    m_decoder.reset();
}

void AnnotationLibraryWindow::retranslate()
{
    setWindowTitle(L10n::builtInActionTitle(QString(BuiltInActionID::openAnnotationLibrary), L10n::current())
                       .value_or(QStringLiteral("Annotation Library")));
    m_open->setText(L10n::tr(L10nKey::libraryOpen));
    m_pin->setText(L10n::tr(L10nKey::clipboardPinUnpin));
    m_delete->setText(L10n::tr(L10nKey::libraryDelete));
    // The row titles and the status line are built in the current language, so they have to be
    // made again as well.
    reload();
}

void AnnotationLibraryWindow::reload()
{
    // The selected entry stays selected wherever the reload moves it, so the buttons go on
    // acting on it: Pin / Unpin pressed twice pins and unpins the same entry.
    const int selected = selectedRow();
    // The ID is copied before m_entries is replaced below; a row number would point at another
    // entry once pinning or saving has reordered the list.
    const QString selectedID = selected >= 0 ? m_entries.at(selected).id : QString();
    m_entries = m_library.allEntries();
    // Forgetting the failures is what allows another attempt: the new rows ask again when painted,
    // and requestThumbnail() no longer turns them away.
    m_failed.clear();
    m_status->setText(AnnotationLibraryRowText::status(m_entries.size(), L10n::current()));
    m_list->clear();
    for (const AnnotationLibraryEntry& entry : std::as_const(m_entries)) {
        auto* item = new QListWidgetItem(m_list);
        item->setSizeHint(QSize(0, AnnotationLibraryRowView::rowHeight));
        auto* row = new AnnotationLibraryRowView;
        // A thumbnail already cached is shown at once and the row never asks. If its decode is
        // still pending, the new row's request is ignored and thumbnailDecoded() fills the row in
        // later.
        row->configure(entry, thumbnail(entry.id));
        connect(row, &AnnotationLibraryRowView::thumbnailWanted, this,
            [this, id = entry.id] { requestThumbnail(id); });
        m_list->setItemWidget(item, row);
        if (entry.id == selectedID)
            m_list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    }
}

QString AnnotationLibraryWindow::statusText() const
{
    return m_status->text();
}

// Null for a row outside the list. The cast holds because reload() installs no other kind of item
// widget.
AnnotationLibraryRowView* AnnotationLibraryWindow::rowView(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    return item ? static_cast<AnnotationLibraryRowView*>(m_list->itemWidget(item)) : nullptr;
}

// Reads the bytes on the calling thread and leaves only the decoding to the queue. An entry that
// is cached, in progress or already failed is left alone without a signal, while an unreadable one
// is reported through thumbnailFinished() before this returns.
void AnnotationLibraryWindow::requestThumbnail(const QString& entryID)
{
    if (m_thumbnails.contains(entryID) || m_pending.contains(entryID) || m_failed.contains(entryID))
        return;
    QByteArray bytes;
    try {
        bytes = m_library.imageData(entryID);
    } catch (const AnnotationLibraryError&) {
        m_failed.insert(entryID);
        emit thumbnailFinished(entryID);
        return;
    }
    m_pending.insert(entryID);
    const qreal ratio = devicePixelRatioF();
    // The box is in device pixels: at ratio 1.5, 84 × 52 becomes 126 × 78. The same ratio is set
    // on the decoded image, which brings it back to row size when drawn.
    const QSize box = AnnotationLibraryRowView::thumbnailSize * ratio;
    // The job captures copies only, the shared closing flag among them, so it touches no member of
    // the window from the queue.
    m_decoder->post<QImage>(
        [bytes, box, ratio, closing = m_closing] {
            if (closing->load())
                return QImage();
            QImage image = AnnotationLibraryImage::decodeThumbnail(bytes, box);
            image.setDevicePixelRatio(ratio);
            return image;
        },
        this, [this, entryID](QImage image) { thumbnailDecoded(entryID, std::move(image)); });
}

// Takes the entry out of the pending set whatever the outcome, then files it as cached or failed.
// Rows are searched by ID because a reload may have replaced the row that asked, or removed the
// entry altogether.
void AnnotationLibraryWindow::thumbnailDecoded(const QString& entryID, QImage image)
{
    m_pending.remove(entryID);
    if (image.isNull()) {
        m_failed.insert(entryID);
    } else {
        m_thumbnails.insert(entryID, image);
        for (int row = 0; row < m_list->count(); ++row) {
            if (AnnotationLibraryRowView* view = rowView(row); view && view->entryID() == entryID)
                view->setThumbnail(image);
        }
    }
    emit thumbnailFinished(entryID);
}

// Returns -1 when nothing is selected, which the callers rely on to do nothing.
int AnnotationLibraryWindow::selectedRow() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_list->row(selected.first());
    return row < m_entries.size() ? row : -1;
}

void AnnotationLibraryWindow::resumeRow(int row)
{
    if (row >= 0 && row < m_entries.size())
        emit resumeRequested(m_entries.at(row).id);
}

void AnnotationLibraryWindow::openSelected()
{
    resumeRow(selectedRow());
}

// Reloads after success and after a FileError alike, so the rows show what the library now holds.
// Any other exception passes through to the caller and skips the reload.
void AnnotationLibraryWindow::changeLibrary(const std::function<void()>& change)
{
    try {
        change();
    } catch (const FileError& error) {
        // The list stays as the index on disk has it.
        FloatingFeedbackPresenter::shared().showReceipt(
            ActionReceipt {
                SaveFailureText::forReceipt(L10n::tr(L10nKey::dataFileNotSavedFormat, error.description())) },
            FeedbackTiming::receiptSeconds);
    }
    reload();
}

void AnnotationLibraryWindow::togglePinSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The reference stays valid during the change, because m_entries is replaced only by the
    // reload that follows it.
    const AnnotationLibraryEntry& entry = m_entries.at(row);
    changeLibrary([&] { m_library.setPinned(!entry.pinned, entry.id); });
}

void AnnotationLibraryWindow::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // After a successful removal the reload finds no entry with the old ID, so nothing is selected
    // and a second press does nothing.
    changeLibrary([&] { m_library.remove(m_entries.at(row).id); });
}

} // namespace quorvel
