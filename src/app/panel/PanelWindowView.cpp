/*
 * Builds the panel's widgets once, switches between the key grid and the search pane by hiding one
 * and showing the other, and places everything by hand. Both mode switches set m_searchMode
 * together with the visible widgets and the focus, so the three stay in step. Placement works
 * upwards from the footer, each row taking its position from the one below, and the search pane
 * gets what remains. It runs on a resize, and has to be called again when a hint or status text
 * changes its size. Window activation is passed on as signals.
 */
#include "app/panel/PanelWindowView.h"

#include "app/views/BackgroundDragMover.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace quorvel {
namespace {

constexpr int margin = 24;
// The brand accent, RGB (0.52, 0.51, 0.91).
const QColor accent = QColor::fromRgbF(0.52f, 0.51f, 0.91f);

// The one name serves as object name and accessible name. The label starts without text and
// belongs to its parent.
QLabel* hintLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setAccessibleName(QLatin1StringView(name));
    QFont font = label->font();
    font.setPointSize(9);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:rgba(235,235,245,90);"));
    return label;
}

} // namespace

PanelWindowView::PanelWindowView(
    PanelState& state, PreferenceStore* preferences, std::function<bool()> showsActionNames)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_keyGrid(new KeyboardGridView(std::move(showsActionNames), this))
    , m_searchPane(new PanelSearchPane(state, PanelSearchPane::desktopApplicationsScan(),
          PanelSearchPane::desktopApplicationsStamp(), preferences, this))
    , m_statusBar(new PanelStatusBar(this))
    , m_dataFooter(new PanelDataFooterView(this))
    , m_summonHint(hintLabel("QuorvelPanelSummonHint", this))
    , m_commandHint(hintLabel("QuorvelPanelCommandHint", this))
    , m_brandLabel(new QLabel(QStringLiteral("Ombril"), this))
    , m_brandMark(new QLabel(QStringLiteral("OMBRIL"), this))
{
    setWindowTitle(QStringLiteral("Ombril"));
    setObjectName(QStringLiteral("QuorvelPanel"));
    setFixedSize(panelSize);
    // The keys come to the window in grid mode only because it is given the focus; a click on its
    // background takes none, so the search field keeps the caret while the panel is dragged.
    setFocusPolicy(Qt::TabFocus);
    BackgroundDragMover::attach(this);
    // paintEvent() fills the background itself. The palette below still matters, as the child
    // widgets inherit its colours for text, fields and selection.
    setAutoFillBackground(false);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 34));
    dark.setColor(QPalette::WindowText, QColor(242, 242, 247));
    dark.setColor(QPalette::Text, QColor(242, 242, 247));
    dark.setColor(QPalette::Base, QColor(44, 44, 50));
    dark.setColor(QPalette::PlaceholderText, QColor(142, 142, 150));
    dark.setColor(QPalette::Highlight, accent);
    setPalette(dark);

    QFont brand = m_brandLabel->font();
    brand.setPointSize(12);
    brand.setWeight(QFont::DemiBold);
    m_brandLabel->setFont(brand);
    m_brandLabel->setStyleSheet(QStringLiteral("color:#f2f2f7;"));
    QFont mark = m_brandMark->font();
    mark.setPointSize(7);
    mark.setWeight(QFont::DemiBold);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 3.2);
    m_brandMark->setFont(mark);
    m_brandMark->setStyleSheet(QStringLiteral("color:%1;").arg(accent.name()));
    m_commandHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Makes the visible widgets agree with m_searchMode from the start: until here nothing has
    // hidden the search pane.
    showGridMode();
}

void PanelWindowView::showGridMode()
{
    m_searchMode = false;
    m_searchPane->hide();
    m_keyGrid->show();
    m_brandLabel->show();
    m_brandMark->show();
    // Comes last: hiding a focused search field makes Qt move the focus elsewhere, and this call
    // settles it on the window.
    setFocus(Qt::OtherFocusReason);
}

void PanelWindowView::showSearchMode()
{
    m_searchMode = true;
    m_keyGrid->hide();
    m_brandLabel->hide();
    m_brandMark->hide();
    m_searchPane->show();
    m_searchPane->searchField()->setFocus(Qt::OtherFocusReason);
}

bool PanelWindowView::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    if (event->type() == QEvent::WindowDeactivate) {
        // Only another application's window counts: a menu or a picker of this application
        // opened over the panel keeps it.
        QTimer::singleShot(0, this, [this] {
            // Asked one turn of the event loop later, because at the deactivation itself the next
            // window or popup may not be registered yet. A panel hidden in the meantime reports
            // nothing.
            if (isVisible() && !QApplication::activeWindow() && !QApplication::activePopupWidget())
                emit deactivated();
        });
    }
    return QWidget::event(event);
}

void PanelWindowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(30, 30, 34));
    painter.setPen(QColor(255, 255, 255, 30));
    // A one-pixel outline reaches one pixel past the rectangle's width and height. Shrunk to 719 ×
    // 487, it covers columns 0 to 719 and rows 0 to 487 and stays inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PanelWindowView::resizeEvent(QResizeEvent*)
{
    layOut();
}

void PanelWindowView::layOut()
{
    const int contentWidth = width() - 2 * margin;
    // At the fixed height of 488 the footer starts at 488 - 10 - 48 = 430.
    const int footerTop = height() - 10 - 48;
    m_dataFooter->setGeometry(margin, footerTop, contentWidth, 48);

    const int hintHeight = std::max(m_summonHint->sizeHint().height(), m_commandHint->sizeHint().height());
    const int hintTop = footerTop - 6 - hintHeight;
    // The summon hint gets at most half of the content width, 336 of 672 pixels, so a long text
    // can't push the command hint out. The command hint takes the rest: after a 200 pixel summon
    // hint it starts at 236 and is 460 wide.
    const int summonWidth = std::min(m_summonHint->sizeHint().width(), contentWidth / 2);
    m_summonHint->setGeometry(margin, hintTop, summonWidth, hintHeight);
    const int commandLeft = margin + summonWidth + 12;
    m_commandHint->setGeometry(commandLeft, hintTop, width() - margin - commandLeft, hintHeight);

    const int statusHeight = std::max(26, m_statusBar->sizeHint().height());
    const int statusTop = hintTop - 5 - statusHeight;
    m_statusBar->setGeometry(margin, statusTop, contentWidth, statusHeight);

    const int searchTop = 30;
    // With hints 12 high and a status line of 26, the hints start at 412 and the status line at
    // 381, so the pane runs from 30 to 369.
    m_searchPane->setGeometry(margin, searchTop, contentWidth, statusTop - 12 - searchTop);
    // The brand is centred on the line where the search field sits in search mode, so both modes
    // keep the same top row.
    const int fieldCentre = searchTop + m_searchPane->searchField()->sizeHint().height() / 2;
    const QSize brand = m_brandLabel->sizeHint();
    m_brandLabel->setGeometry(26, fieldCentre - brand.height() / 2, brand.width(), brand.height());
    const QSize mark = m_brandMark->sizeHint();
    // Both labels centre their text vertically, so the baseline lies (height + ascent - descent) /
    // 2 below the top. A brand at y 35, 20 high with ascent 14 and descent 4, has it at 50; a mark
    // 12 high with ascent 8 and descent 2 then goes to y 41. Aligning the boxes instead would
    // leave the smaller text off the line.
    const int baseline = m_brandLabel->y()
        + (brand.height() + m_brandLabel->fontMetrics().ascent() - m_brandLabel->fontMetrics().descent()) / 2;
    // QRect::right() is the last pixel inside, so the 1 steps past it and the 10 is the gap.
    m_brandMark->setGeometry(m_brandLabel->geometry().right() + 1 + 10,
        baseline
            - (mark.height() + m_brandMark->fontMetrics().ascent() - m_brandMark->fontMetrics().descent())
                / 2,
        mark.width(), mark.height());

    // Centred across the window and 3 pixels above its middle: a grid 300 high starts at 244 - 3 -
    // 150 = 91.
    const QSize grid = m_keyGrid->sizeHint();
    m_keyGrid->setGeometry(
        (width() - grid.width()) / 2, height() / 2 - 3 - grid.height() / 2, grid.width(), grid.height());
}

} // namespace quorvel
