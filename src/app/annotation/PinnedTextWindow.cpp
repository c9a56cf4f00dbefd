/*
 * Shows plain text in a pin and copies it on request. New text goes into the view and is measured
 * in the font the view uses, and the result sizes the window before it is shown. The view holds
 * the only copy of the text, so reading and copying both go through it.
 */
#include "app/annotation/PinnedTextWindow.h"

#include "app/views/SystemFont.h"
#include "core/annotation/PinLayout.h"
#include "core/l10n/L10n.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>

#include <limits>

namespace quorvel {
namespace {

constexpr QSize initialContent(420, 240);

// One font for every text pin, made on first use.
const QFont& pinnedTextFont()
{
    static const QFont font = systemFont(13);
    return font;
}

} // namespace

PinnedTextWindow::PinnedTextWindow(std::shared_ptr<StickyWindows> stickyWindows)
    : PinWindow(L10n::tr(L10nKey::pinnedTextTitle), QStringLiteral("doc.on.clipboard"),
        L10n::tr(L10nKey::annotateCopy), std::move(stickyWindows))
    , m_textView(new QTextEdit)
{
    setObjectName(QStringLiteral("pinnedText"));
    m_textView->setReadOnly(true);
    // Set after setReadOnly, which chooses interaction flags of its own and would otherwise
    // replace these.
    m_textView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_textView->setAcceptRichText(false);
    m_textView->setFont(pinnedTextFont());
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wrapping at the view's width goes with the horizontal bar being off: long text grows
    // downwards, where the vertical bar can reach it.
    m_textView->setLineWrapMode(QTextEdit::WidgetWidth);
    // 12 points at the sides and 10 above and below the text.
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->document()->setDocumentMargin(10);
    m_textView->setContentsMargins(2, 0, 2, 0);
    setContent(m_textView);
    resize(initialContent);
    connect(&barButton(), &QPushButton::clicked, this, &PinnedTextWindow::copyText);
}

void PinnedTextWindow::showText(const QString& text)
{
    m_textView->setPlainText(text);
    const QRectF visible = visibleArea();
    // The width is bounded and the height practically not, so wrapping alone decides how tall the
    // text comes out; fitting that to the screen is left to the layout.
    const QRectF measured = QFontMetricsF(pinnedTextFont())
                                .boundingRect(QRectF(0, 0, PinLayout::textMeasureWidth(visible),
                                                  std::numeric_limits<int>::max()),
                                    Qt::TextWordWrap, text);
    placeContent(PinLayout::textContentSize(measured.size(), visible));
    showWithoutActivating();
}

QString PinnedTextWindow::text() const
{
    return m_textView->toPlainText();
}

void PinnedTextWindow::copyText()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text());
}

} // namespace quorvel
