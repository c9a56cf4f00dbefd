/*
 * Draws a frameless pill that keeps its own text current. showFor stores the start time and the
 * path, sizes and places the window once, then starts a timer; each tick rebuilds the whole label
 * from the clock and the file on disk, so nothing is added up between ticks. Pressing Stop emits a
 * signal and changes nothing here: ending the recording is left to the receiver.
 */
#include "app/recording/RecordingHud.h"

#include "app/views/BackgroundDragMover.h"
#include "app/views/SolidSurfaceView.h"
#include "core/clipboard/ByteCountText.h"
#include "core/l10n/L10n.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

const char* const hudStyle = R"(
QLabel#dot { color: #ff453a; font-size: 11px; }
QLabel#elapsed { color: rgba(255,255,255,0.92); font-size: 12px; font-weight: 500; }
QPushButton { color: white; background: rgba(255,255,255,0.14); border: none; border-radius: 5px;
  padding: 2px 9px; font-size: 11px; }
QPushButton:hover { background: rgba(255,255,255,0.24); }
)";

} // namespace

// The window manager does not handle a window with the bypass flag, so position and stacking come
// from move() and raise() in showFor. The labels and the button start without a parent; adding
// them to the row layout makes the surface their owner.
RecordingHud::RecordingHud(std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::X11BypassWindowManagerHint)
    , m_now(std::move(now))
    , m_label(new QLabel(QStringLiteral("0:00 · 0 MB")))
{
    setObjectName(QStringLiteral("RecordingHUD"));
    setWindowTitle(QStringLiteral("RecordingHUD"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QString::fromLatin1(hudStyle));
    auto* surface = new SolidSurfaceView(SolidSurfaceView::Style::hud, 9, this);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(10, 5, 8, 5);
    row->setSpacing(8);
    auto* dot = new QLabel(QStringLiteral("●"));
    dot->setObjectName(QStringLiteral("dot"));
    m_label->setObjectName(QStringLiteral("elapsed"));
    auto* stop = new QPushButton(L10n::tr(L10nKey::recordingHUDStop));
    stop->setObjectName(QStringLiteral("stop"));
    stop->setFocusPolicy(Qt::NoFocus);
    connect(stop, &QPushButton::clicked, this, &RecordingHud::stopRequested);
    row->addWidget(dot);
    row->addWidget(m_label);
    row->addWidget(stop);
    // Out of the way of what is being recorded, as it is recorded with it.
    BackgroundDragMover::attach(this);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &RecordingHud::tick);
}

QString RecordingHud::text(qint64 elapsedSeconds, const QString& filePath)
{
    const QFileInfo file(filePath);
    const QString size = !filePath.isEmpty() && file.isFile() ? ByteCountText::fileSize(file.size())
                                                              : QStringLiteral("0 MB");
    // A clock set back after the start gives a negative count, shown as 0:00. Otherwise 3725
    // seconds are 62 whole minutes and 5 seconds, so 62:05.
    const qint64 seconds = std::max<qint64>(0, elapsedSeconds);
    return QStringLiteral("%1:%2 · %3")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(size);
}

void RecordingHud::showFor(const QDateTime& startedAt, const QString& filePath, const QRect& visibleArea)
{
    m_startedAt = startedAt;
    m_filePath = filePath;
    // Room for a long recording's label, so the pill does not grow every few seconds.
    m_label->ensurePolished();
    // The style sheet's font takes effect at polishing; measured before that, the width could
    // belong to another font.
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(QStringLiteral("00:00 · 000.0 MB")));
    // Text first, then size, then position, since centring needs the final width: a 200 px pill in
    // a 1920 px area starting at 0 lands at x = (1920 - 200) / 2 = 860.
    tick();
    adjustSize();
    move(visibleArea.x() + (visibleArea.width() - width()) / 2, visibleArea.y() + topInset);
    show();
    raise();
    m_timer.start();
}

void RecordingHud::tick()
{
    m_label->setText(text(m_startedAt.secsTo(m_now()), m_filePath));
}

QString RecordingHud::labelText() const
{
    return m_label->text();
}

} // namespace quorvel
