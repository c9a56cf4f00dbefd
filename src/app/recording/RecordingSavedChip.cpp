/*
 * Shows one saved file at a time in a frameless window that is built once and can be filled again.
 * showFor stores the path, fits the name, places the window and starts a single-shot timer; the
 * timer or a left or right press then hides it. A press also emits the stored path, and opening or
 * revealing the file is left to the receiver.
 */
#include "app/recording/RecordingSavedChip.h"

#include "app/views/SolidSurfaceView.h"
#include "core/l10n/L10n.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const char* const chipStyle = R"(
QLabel#name { color: rgba(255,255,255,0.95); font-size: 12px; font-weight: 500; }
QLabel#hint { color: rgba(255,255,255,0.6); font-size: 10px; }
)";

// A filled green circle with a white tick.
QPixmap savedMark(qreal pixelRatio)
{
    constexpr int side = 20;
    // The bitmap is sized in device pixels while the painting below stays in a 20 by 20 space: at
    // a ratio of 2 it holds 40 by 40 pixels, so the mark stays sharp.
    QPixmap mark(QSize(side, side) * pixelRatio);
    mark.setDevicePixelRatio(pixelRatio);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0xd1, 0x58));
    painter.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    QPainterPath tick;
    tick.moveTo(5.8, 10.4);
    tick.lineTo(8.7, 13.2);
    tick.lineTo(14.4, 7.2);
    painter.setPen(QPen(Qt::white, 2.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    return mark;
}

} // namespace

RecordingSavedChip::RecordingSavedChip(QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::X11BypassWindowManagerHint)
    , m_name(new QLabel)
    , m_hint(new QLabel(L10n::tr(L10nKey::recordingChipHint)))
{
    setObjectName(QStringLiteral("RecordingSavedChip"));
    setWindowTitle(QStringLiteral("RecordingSavedChip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QString::fromLatin1(chipStyle));
    auto* surface = new SolidSurfaceView(SolidSurfaceView::Style::hud, 10, this);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(12, 8, 14, 8);
    row->setSpacing(8);
    auto* mark = new QLabel;
    mark->setPixmap(savedMark(devicePixelRatioF()));
    row->addWidget(mark, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_name->setObjectName(QStringLiteral("name"));
    m_hint->setObjectName(QStringLiteral("hint"));
    lines->addWidget(m_name);
    lines->addWidget(m_hint);
    row->addLayout(lines);
    m_dismissal.setSingleShot(true);
    // A coarse timer may be off by five percent, which is up to 400 ms on eight seconds.
    m_dismissal.setTimerType(Qt::PreciseTimer);
    m_dismissal.setInterval(visibleMilliseconds);
    connect(&m_dismissal, &QTimer::timeout, this, &QWidget::hide);
}

void RecordingSavedChip::showFor(const QString& filePath, const QRect& visibleArea)
{
    m_filePath = filePath;
    const QString name = QFileInfo(filePath).fileName();
    m_name->ensurePolished();
    // Measured after polishing, so the width limit applies to the style sheet's font. The tooltip
    // keeps the full name.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideMiddle, maximumNameWidth));
    m_name->setToolTip(name);
    adjustSize();
    // Needs the size adjustSize has just set. A 300 by 50 chip in a 1920 by 1040 area at the
    // origin goes to x = 1920 - 300 - 16 = 1604 and y = 1040 - 50 - 16 = 974.
    move(visibleArea.x() + visibleArea.width() - width() - cornerInset,
        visibleArea.y() + visibleArea.height() - height() - cornerInset);
    show();
    raise();
    m_dismissal.start();
}

void RecordingSavedChip::mousePressEvent(QMouseEvent* event)
{
    // A copy, because the signals pass the path by reference and a receiver that calls showFor
    // would change m_filePath under the others. The chip is already hidden when they run, so such
    // a call can show it again.
    const QString path = m_filePath;
    if (event->button() == Qt::LeftButton) {
        m_dismissal.stop();
        hide();
        emit openRequested(path);
    } else if (event->button() == Qt::RightButton) {
        m_dismissal.stop();
        hide();
        emit revealRequested(path);
    }
}

} // namespace quorvel
