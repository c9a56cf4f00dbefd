/*
 * Shows a short text on a small surface at the top right of the screen under the pointer.
 * showMessage and transition both lead to place, which styles the text, measures it with the
 * label, breaks it if it is too wide, then sets the geometry and shows the window. The static
 * helpers do the sums and the line breaking without touching a badge's state. The opacity effect
 * sits on the label alone, so a fade changes the text while the background stays.
 */
#include "app/feedback/FloatingBadgeWindow.h"

#include "app/views/SolidSurfaceView.h"
#include "core/capture/CaptureKeyboardHeldText.h"
#include "core/l10n/SaveFailureText.h"
#include "core/recording/ScreenRecordingService.h"

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

FloatingBadgeWindow::FloatingBadgeWindow(QWidget* parent)
    : QWidget(parent,
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::X11BypassWindowManagerHint)
    , m_background(new SolidSurfaceView(SolidSurfaceView::Style::hud, 7, this))
    , m_label(new QLabel(m_background))
    , m_fade(new QGraphicsOpacityEffect(m_label))
{
    setObjectName(QStringLiteral("QuorvelFloatingBadge"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The badge's size is decided here, not by the layout: the layout would hold the window at
    // the minimum of the previous, longer text.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    outer->addWidget(m_background);
    auto* inner = new QVBoxLayout(m_background);
    inner->setContentsMargins(14, 9, 14, 9);
    inner->addWidget(m_label);
    QFont font = m_label->font();
    font.setPointSize(13);
    font.setWeight(QFont::DemiBold);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    // The label is told to expect HTML instead of guessing from the text, so messages have to be
    // escaped, as styledLines does.
    m_label->setTextFormat(Qt::RichText);
    m_label->setAccessibleName(QStringLiteral("Ombril"));
    m_fade->setOpacity(1);
    // The label takes ownership of the effect; m_fade is only a borrowed pointer for the
    // animations.
    m_label->setGraphicsEffect(m_fade);
    resize(120, 44);
}

QString FloatingBadgeWindow::styledMessage(const QString& message)
{
    return styledLines({ message });
}

QString FloatingBadgeWindow::styledLines(const QStringList& lines)
{
    // value gives an empty string for an empty list, where at would be out of range.
    const QString first = lines.value(0);
    // Colours just the mark; the rest of the line inherits white from the outer span. Both marks
    // are a single QChar, so left(1) takes the whole mark.
    const auto colourFirst = [&](const char* colour) {
        return QStringLiteral("<span style=\"color:%1\">%2</span>%3")
            .arg(QLatin1String(colour), first.left(1).toHtmlEscaped(), first.mid(1).toHtmlEscaped());
    };
    QString html;
    if (first.startsWith(QStringLiteral("✓ ")))
        html = colourFirst("#8582e8");
    else if (first.startsWith(QStringLiteral("⚠ ")))
        html = colourFirst("#ff9500");
    else
        html = first.toHtmlEscaped();
    for (qsizetype index = 1; index < lines.size(); ++index)
        html += QStringLiteral("<br>") + lines.at(index).toHtmlEscaped();
    // Without pre, HTML would collapse runs of spaces into one.
    return QStringLiteral("<span style=\"color:white; white-space:pre\">") + html + QStringLiteral("</span>");
}

// Lays out full lines first and keeps the last one for whatever is left, which is elided if it is
// still too wide. A message that fits comes back untouched as one line.
QStringList FloatingBadgeWindow::fittedLines(
    const QString& message, const QFont& font, qreal textWidth, int mostLines)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(message) <= textWidth)
        return { message };
    QTextLayout layout(message, font);
    QTextOption option;
    // Chinese has no spaces to break at: any character will do where no word boundary is near.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    qsizetype start = 0;
    // Stops one line short of the limit: with mostLines 2 the loop runs once, and the remainder
    // becomes the second line.
    while (start < message.size() && lines.size() < mostLines - 1) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth);
        // Taking at least one character per pass makes the loop end even if the width cannot hold
        // a single glyph.
        const qsizetype length = std::max(1, line.textLength());
        lines.append(message.mid(start, length).trimmed());
        // Advances by the untrimmed length; the trimmed one would fall behind by the spaces
        // dropped at the break and repeat characters.
        start += length;
    }
    layout.endLayout();
    const QString rest = message.mid(start).trimmed();
    if (!rest.isEmpty())
        lines.append(metrics.elidedText(rest, Qt::ElideRight, textWidth));
    return lines;
}

int FloatingBadgeWindow::mostLinesFor(const QString& message)
{
    // Each line holds at least one character.
    const bool whole = ScreenRecordingService::carriesStartWarning(message)
        || SaveFailureText::namesDamagedFiles(message) || CaptureKeyboardHeldText::isIn(message);
    // A 90-character warning may take up to 90 lines, a bound only single-character lines would
    // reach, so at ordinary widths the text runs out first.
    return whole ? int(message.size()) : 2;
}

QSize FloatingBadgeWindow::badgeSize(const QSizeF& textSize, int widthLimit)
{
    // Fractions round up so the last glyph is not clipped, and the limit wins over the minimum
    // width. A text of 100.2 by 16 with limit 460 gives 101 + 30 = 131 wide, and 38 high because
    // 16 + 18 = 34 is below the minimum.
    const int width
        = std::min(widthLimit, std::max(int(std::ceil(textSize.width())) + horizontalMargin, minimumWidth));
    return QSize(width, std::max(int(std::ceil(textSize.height())) + verticalMargin, minimumHeight));
}

QRect FloatingBadgeWindow::frame(const QSize& size, int yOffset, const QRect& availableArea)
{
    // QRect::right() is one less than left plus width, hence the + 1. In an area of 1920 by 1040
    // at the origin, a 131-wide badge starts at 1920 - 131 - 24 = 1765.
    return QRect(availableArea.right() + 1 - size.width() - rightInset, availableArea.top() + yOffset,
        size.width(), size.height());
}

QRect FloatingBadgeWindow::availableAreaUnderPointer() const
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt is null when the pointer is on no screen, and primaryScreen is null when there are
    // none; the fixed rectangle then keeps the geometry usable.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 900, 700);
}

// Stopping a fade-out midway does not emit finished, so the text it was about to place is dropped
// and cannot replace this one later.
void FloatingBadgeWindow::showMessage(const QString& message, int widthLimit, int yOffset)
{
    // A fade still running would otherwise leave the new text invisible.
    for (QPropertyAnimation* animation : findChildren<QPropertyAnimation*>())
        animation->stop();
    m_fade->setOpacity(1);
    place(message, widthLimit, yOffset);
}

void FloatingBadgeWindow::place(const QString& message, int widthLimit, int yOffset)
{
    m_message = message;
    // The label's own measure of the styled text, fractions and fallback glyphs included.
    m_label->setText(styledMessage(message));
    QSize badge = badgeSize(m_label->sizeHint(), widthLimit);
    // True only when the limit cut the width: a hint of 500 needs 530, so under a limit of 460 the
    // text is broken to 430.
    if (m_label->sizeHint().width() + horizontalMargin > badge.width()) {
        // A text too long for one line takes a second one (a start warning all it needs); only
        // what those cannot hold is cut.
        const qreal textWidth = widthLimit - horizontalMargin;
        m_label->setText(
            styledLines(fittedLines(message, m_label->font(), textWidth, mostLinesFor(message))));
        // Measured again, since the broken text is taller and may be narrower than the limit.
        badge = badgeSize(m_label->sizeHint(), widthLimit);
    }
    setMinimumSize(0, 0);
    setGeometry(frame(badge, yOffset, availableAreaUnderPointer()));
    show();
    raise();
}

void FloatingBadgeWindow::transition(const QString& message, int widthLimit, int yOffset)
{
    if (!isVisible()) {
        showMessage(message, widthLimit, yOffset);
        return;
    }
    // With no start value the fade begins at the current opacity. The window is its parent so that
    // showMessage can find and stop it.
    auto* fadeOut = new QPropertyAnimation(m_fade, "opacity", this);
    fadeOut->setDuration(fadeMilliseconds);
    fadeOut->setEndValue(0.0);
    // Text and size change while the label is fully transparent, then it fades back in: twice 75
    // ms, 150 in all. The message is captured by value because this runs after transition has
    // returned.
    connect(fadeOut, &QPropertyAnimation::finished, this, [this, message, widthLimit, yOffset] {
        place(message, widthLimit, yOffset);
        auto* fadeIn = new QPropertyAnimation(m_fade, "opacity", this);
        fadeIn->setDuration(fadeMilliseconds);
        fadeIn->setEndValue(1.0);
        fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    });
    fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace quorvel
