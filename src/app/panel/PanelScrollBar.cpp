#include "app/panel/PanelScrollBar.h"

#include "app/views/DarkAppearanceColours.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace quorvel {

namespace {

// A widget with a style sheet gets its palette from the sheet's style, which knows nothing of
// the panel: the colours come from the list the bar scrolls.
QPalette panelPalette(const QWidget& bar)
{
    for (const QWidget* widget = bar.parentWidget(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(widget))
            return widget->palette();
    }
    return bar.palette();
}

QString thumb(const QPalette& palette, qreal alpha)
{
    return DarkAppearanceColours::withAlpha(palette.color(QPalette::WindowText), alpha).name(QColor::HexArgb);
}

} // namespace

PanelScrollBar::PanelScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("QuorvelResultsScrollBar"));
    restyle();
}

void PanelScrollBar::changeEvent(QEvent* event)
{
    QScrollBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void PanelScrollBar::restyle()
{
    const QPalette palette = panelPalette(*this);
    const QString sheet = QStringLiteral(
        "QScrollBar:vertical { background: transparent; border: none; width: %1px; margin: 0; }"
        "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: 28px; margin: 1px; }"
        "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %4; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
        " { height: 0; border: none; background: none; }"
        "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { height: 0; width: 0; background: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                              .arg(thickness)
                              .arg(thumb(palette, restingAlpha))
                              .arg(thickness / 2 - 1)
                              .arg(thumb(palette, pointedAlpha));
    // Setting a style sheet can itself announce a palette change: only a new sheet is set.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

} // namespace quorvel
