#include "app/clipboard/ClipboardPreviewPopup.h"

#include "core/windows/BesideFrame.h"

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
constexpr int leastTextWidth = 220;
constexpr int textHeightBound = 400;
constexpr QSize leastImageSize(120, 90);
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
    return std::min(std::max(bounds.width() + 32, leastTextWidth), 480);
}

QSize ClipboardPreviewPopup::imageSize(const QSizeF& imageSize)
{
    const double w = imageSize.width();
    const double h = imageSize.height();
    const double scale = std::min({ 480.0 / std::max(w, 1.0), 360.0 / std::max(h, 1.0), 1.0 });
    return { static_cast<int>(std::max(std::round(w * scale), double(leastImageSize.width()))),
        static_cast<int>(std::max(std::round(h * scale), double(leastImageSize.height()))) };
}

void ClipboardPreviewPopup::showText(const QString& text, const QRect& anchorRow)
{
    m_text->setPlainText(text);
    m_stack->setCurrentWidget(m_text);
    // The height comes from the text laid out at the popup's width as placed, which the room
    // beside the row may narrow, so that nothing scrolls unless the text is taller than the bound.
    const int width
        = frameBeside({ textWidth(text, m_text->font()), textHeightBound }, anchorRow, leastTextWidth)
              .width();
    QTextDocument measured;
    measured.setDefaultFont(m_text->font());
    measured.setDocumentMargin(m_text->document()->documentMargin());
    measured.setPlainText(text);
    measured.setTextWidth(width);
    const int height = static_cast<int>(std::ceil(measured.size().height())) + 4;
    setGeometry(
        frameBeside({ width, std::min(std::max(height, 72), textHeightBound) }, anchorRow, leastTextWidth));
    present();
}

void ClipboardPreviewPopup::showImage(const QImage& image, const QRect& anchorRow)
{
    setGeometry(frameBeside(imageSize(QSizeF(image.size()) / std::max(image.devicePixelRatio(), 1.0)),
        anchorRow, leastImageSize.width()));
    // Fitted to the popup as placed, which the room beside the row may have narrowed.
    m_image->setPixmap(
        QPixmap::fromImage(image).scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_stack->setCurrentWidget(m_image);
    present();
}

QString ClipboardPreviewPopup::text() const
{
    return m_text->toPlainText();
}

bool ClipboardPreviewPopup::showsImage() const
{
    return m_stack->currentWidget() == m_image;
}

QRect ClipboardPreviewPopup::frameBeside(const QSize& size, const QRect& anchorRow, int leastWidth) const
{
    // Whole on the display of the history window, whatever its scale.
    const QScreen* screen = QGuiApplication::screenAt(anchorRow.center());
    return BesideFrame { screen ? screen->availableGeometry() : QRect(), gap }.of(
        size, anchorRow, leastWidth);
}

void ClipboardPreviewPopup::present()
{
    show();
    raise();
}

} // namespace quorvel
