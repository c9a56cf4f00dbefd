/*
 * Intercepts a widget's tooltip event and shows its plain tip as rich text instead. The text is
 * cut to length first, then given break chances and escaped last, so both limits count the
 * original characters and no break lands inside an HTML entity.
 */
#include "app/views/WrappedToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace quorvel {

namespace {

QString shortened(const QString& plain)
{
    if (plain.size() <= WrappedToolTip::longestText)
        return plain;
    qsizetype end = WrappedToolTip::longestText;
    // Never split a surrogate pair.
    if (plain.at(end - 1).isHighSurrogate())
        --end;
    return plain.left(end) + u'…';
}

// A zero-width space after every long run without a break chance: a pasted address or a word
// of 3,000 letters wraps too.
QString withBreakChances(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / WrappedToolTip::longestUnbrokenRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        out.append(c);
        if (c.isSpace()) {
            // At the limit a high surrogate postpones the break by one unit, keeping its pair
            // whole: if the 40th unit is one, the break comes after the 41st.
            run = 0;
        } else if (++run >= WrappedToolTip::longestUnbrokenRun && !c.isHighSurrogate()) {
            out.append(QChar(0x200B));
            run = 0;
        }
    }
    return out;
}

} // namespace

void WrappedToolTip::install(QWidget* widget)
{
    widget->installEventFilter(new WrappedToolTip(widget));
}

QString WrappedToolTip::richText(const QString& plain)
{
    if (plain.isEmpty())
        return {};
    return QStringLiteral("<p style=\"white-space:pre-wrap\">")
        + withBreakChances(shortened(plain)).toHtmlEscaped() + QStringLiteral("</p>");
}

void WrappedToolTip::show(const QHelpEvent& event, const QString& plain, QWidget* widget)
{
    if (plain.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), richText(plain), widget);
}

bool WrappedToolTip::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::ToolTip || !widget)
        return false;
    show(*static_cast<QHelpEvent*>(event), widget->toolTip(), widget);
    // Returning true stops the event here, so the widget does not show its own plain tip as well.
    return true;
}

} // namespace quorvel
