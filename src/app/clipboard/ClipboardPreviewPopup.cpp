#include "app/clipboard/ClipboardPreviewPopup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStackedLayout>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace quorvel {
namespace {
constexpr int textMeasureWidth = 448;
constexpr int gap = 6;
} // namespace

ClipboardPreviewPopup::ClipboardPreviewPopup(QWidget* parent)
    : QWidget(
        parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint)
    , m_stack(new QStackedLayout(this))
    , m_text(new QTextEdit(this))
    , m_image(new QLabel(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("ClipboardHistoryPreview"));
    QFont font = m_text->font();
    font.setPointSize(textPointSize);
    m_text->setFont(font);
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setAcceptRichText(false);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->document()->setDocumentMargin(10);
    m_image->setAlignment(Qt::AlignCenter);
    // The popup's size is the one computed for the entry shown: neither the pixmap of an earlier
    // image nor a page of the stack may hold it wider or taller than that.
    m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_image->setMinimumSize(1, 1);
    m_stack->setSizeConstraint(QLayout::SetNoConstraint);
    m_stack->addWidget(m_text);
    m_stack->addWidget(m_image);
}

int ClipboardPreviewPopup::textWidth(const QString& text, const QFont& font)
{
    QFont measured = font;
    measured.setPointSize(textPointSize);
    const QRect bounds = QFontMetrics(measured).boundingRect(
        QRect(0, 0, textMeasureWidth, std::numeric_limits<int>::max() / 2),
        Qt::TextWordWrap | Qt::TextExpandTabs, text);
    return std::min(std::max(bounds.width() + 32, 220), 480);
}

QSize ClipboardPreviewPopup::imageSize(const QSizeF& imageSize)
{
    const double w = imageSize.width();
    const double h = imageSize.height();
    const double scale = std::min({ 480.0 / std::max(w, 1.0), 360.0 / std::max(h, 1.0), 1.0 });
    return { static_cast<int>(std::max(std::round(w * scale), 120.0)),
        static_cast<int>(std::max(std::round(h * scale), 90.0)) };
}

void ClipboardPreviewPopup::showText(const QString& text, const QRect& anchorRow)
{
    m_text->setPlainText(text);
    m_stack->setCurrentWidget(m_text);
    // The height comes from the text laid out at the popup's width, so that nothing scrolls
    // unless the text is taller than the bound.
    const int width = textWidth(text, m_text->font());
    QTextDocument measured;
    measured.setDefaultFont(m_text->font());
    measured.setDocumentMargin(m_text->document()->documentMargin());
    measured.setPlainText(text);
    measured.setTextWidth(width);
    const int height = static_cast<int>(std::ceil(measured.size().height())) + 4;
    place({ width, std::min(std::max(height, 72), 400) }, anchorRow);
}

void ClipboardPreviewPopup::showImage(const QImage& image, const QRect& anchorRow)
{
    const QSize size = imageSize(QSizeF(image.size()) / std::max(image.devicePixelRatio(), 1.0));
    m_image->setPixmap(QPixmap::fromImage(image).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_stack->setCurrentWidget(m_image);
    place(size, anchorRow);
}

QString ClipboardPreviewPopup::text() const
{
    return m_text->toPlainText();
}

bool ClipboardPreviewPopup::showsImage() const
{
    return m_stack->currentWidget() == m_image;
}

void ClipboardPreviewPopup::place(const QSize& size, const QRect& anchorRow)
{
    resize(size);
    // Beside the row, preferring its right; on the left when the screen ends first.
    QPoint origin(anchorRow.right() + gap, anchorRow.center().y() - size.height() / 2);
    const QScreen* screen = QGuiApplication::screenAt(anchorRow.center());
    if (screen) {
        const QRect available = screen->availableGeometry();
        if (origin.x() + size.width() > available.right())
            origin.setX(anchorRow.left() - gap - size.width());
        origin.setY(std::clamp(
            origin.y(), available.top(), std::max(available.top(), available.bottom() - size.height())));
    }
    move(origin);
    show();
    raise();
}

} // namespace quorvel
