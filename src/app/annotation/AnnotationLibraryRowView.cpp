/*
 * Lays out one library row with two child labels for the text, while the widget paints the picture
 * itself. The owner fills the row through configure(), usually before a picture exists. The first
 * paint that finds none emits thumbnailWanted(), and the owner's later setThumbnail() stores the
 * picture and schedules the repaint that shows it.
 */
#include "app/annotation/AnnotationLibraryRowView.h"

#include "app/views/SystemFont.h"
#include "core/annotation/AnnotationLibraryRowText.h"
#include "core/l10n/L10n.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {
namespace {
constexpr int leadingMargin = 10;
constexpr int thumbnailCornerRadius = 6;
constexpr int titleAboveCentre = 18;
constexpr int detailBelowTitle = 3;
} // namespace

AnnotationLibraryRowView::AnnotationLibraryRowView(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_detail(new QLabel(this))
{
    setFixedHeight(rowHeight);
    m_title->setFont(systemFont(13, QFont::Medium));
    m_detail->setFont(systemFont(11));
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    // The text column starts at 10 + 84 + 10 = 104 pixels, and the title's top is 64 / 2 - 18 =
    // 14.
    const int textLeft = leadingMargin + thumbnailSize.width() + leadingMargin;
    const int titleTop = rowHeight / 2 - titleAboveCentre;
    m_title->move(textLeft, titleTop);
    m_detail->move(textLeft, titleTop + m_title->sizeHint().height() + detailBelowTitle);
}

void AnnotationLibraryRowView::configure(const AnnotationLibraryEntry& entry, const QImage& thumbnail)
{
    m_entryID = entry.id;
    // Lets a reused row ask again for its new entry; setThumbnail() leaves the flag alone.
    m_askedForThumbnail = false;
    m_thumbnail = thumbnail;
    m_title->setText(AnnotationLibraryRowText::title(entry, L10n::current()));
    m_title->adjustSize();
    m_detail->setText(AnnotationLibraryRowText::detail(entry.updatedAt));
    m_detail->adjustSize();
    update();
}

void AnnotationLibraryRowView::setThumbnail(const QImage& thumbnail)
{
    m_thumbnail = thumbnail;
    update();
}

QString AnnotationLibraryRowView::title() const
{
    return m_title->text();
}

QString AnnotationLibraryRowView::detail() const
{
    return m_detail->text();
}

QRect AnnotationLibraryRowView::thumbnailRect() const
{
    return QRect(QPoint(leadingMargin, (height() - thumbnailSize.height()) / 2), thumbnailSize);
}

void AnnotationLibraryRowView::paintEvent(QPaintEvent*)
{
    if (m_thumbnail.isNull()) {
        if (!m_askedForThumbnail) {
            // Set before the signal, because a directly connected slot runs inside emit and later
            // empty paints must not ask again.
            m_askedForThumbnail = true;
            emit thumbnailWanted();
        }
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame = thumbnailRect();
    QPainterPath rounded;
    rounded.addRoundedRect(frame, thumbnailCornerRadius, thumbnailCornerRadius);
    // The size is in logical pixels: a 168 × 104 image with ratio 2 is drawn at 84 × 52.
    painter.setClipPath(rounded);
    // Already at most the frame's size: only centred, never enlarged.
    const QSizeF shown = m_thumbnail.deviceIndependentSize();
    painter.drawImage(
        QRectF(frame.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), m_thumbnail);
}

} // namespace quorvel
