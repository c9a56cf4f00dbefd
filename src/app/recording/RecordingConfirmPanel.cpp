/*
 * Shows a small floating strip with the recording choices and reports whether to start. Each
 * change is written to the settings at once, so cancelling does not undo it and the start signal
 * carries no values. The controls read the settings only in the constructor; showNear() just
 * sizes, places and focuses the strip. Buttons and keys all end in finish(), which hides the strip
 * and emits exactly one of the two signals.
 */
#include "app/recording/RecordingConfirmPanel.h"

#include "app/views/BackgroundDragMover.h"
#include "app/views/SegmentedChoice.h"
#include "app/views/SolidSurfaceView.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace quorvel {

namespace {

// The panel is dark whatever the theme: its boxes are drawn in its own light strokes, as the
// style's dark-theme boxes all but vanished on it.
const char* const confirmStyle = R"(
QCheckBox { color: white; font-size: 12px; }
QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid rgba(255,255,255,0.75);
  border-radius: 4px; background: rgba(255,255,255,0.10); }
QCheckBox::indicator:checked { border-color: #5e5ce6; background: #5e5ce6;
  image: url(:/capture-icons/checkbox-tick.svg); }
QCheckBox::indicator:disabled { border-color: rgba(255,255,255,0.35); }
QPushButton#start { color: white; background: #5e5ce6; border: none; border-radius: 6px;
  padding: 5px 12px; font-size: 12px; font-weight: 600; }
QPushButton#cancel { color: rgba(255,255,255,0.9); background: rgba(255,255,255,0.12);
  border: none; border-radius: 5px; padding: 3px 9px; font-size: 11px; }
)";

} // namespace

RecordingConfirmPanel::RecordingConfirmPanel(SettingsModel& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_settings(settings)
    , m_systemAudio(new QCheckBox(L10n::tr(L10nKey::recordingConfirmSystemAudio)))
    , m_microphone(new QCheckBox(L10n::tr(L10nKey::recordingConfirmMicrophone)))
    , m_quality(new SegmentedChoice({ L10n::tr(L10nKey::recordingConfirmQualitySmall),
          L10n::tr(L10nKey::recordingConfirmQualityHigh) }))
    , m_format(new SegmentedChoice(
          { L10n::tr(L10nKey::recordingFormatMP4), L10n::tr(L10nKey::recordingFormatGIF) }))
{
    setObjectName(QStringLiteral("RecordingConfirm"));
    setWindowTitle(QStringLiteral("RecordingConfirm"));
    // The window paints no background of its own, so what shows is the surface below, which fills
    // it without margins.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QString::fromLatin1(confirmStyle));
    auto* surface = new SolidSurfaceView(SolidSurfaceView::Style::hud, 10, this);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);

    m_systemAudio->setObjectName(QStringLiteral("systemAudio"));
    // Here and for the three controls below, the stored value is set before the signal is
    // connected, so loading it does not write it back to the settings.
    m_systemAudio->setChecked(settings.recordingCapturesSystemAudio());
    connect(m_systemAudio, &QCheckBox::toggled, this,
        [this](bool on) { m_settings.setRecordingCapturesSystemAudio(on); });
    // Linux asks no permission for the microphone: this box is the only consent.
    m_microphone->setObjectName(QStringLiteral("microphone"));
    m_microphone->setChecked(settings.recordingCapturesMicrophone());
    connect(m_microphone, &QCheckBox::toggled, this,
        [this](bool on) { m_settings.setRecordingCapturesMicrophone(on); });
    m_quality->setObjectName(QStringLiteral("quality"));
    // Segment 0 is the smaller file and 1 high quality, in the order given to the constructor
    // above. The handler maps the index back the same way, so reordering the labels means changing
    // both.
    m_quality->choose(settings.recordingQualityTier() == RecordingQualityTier::highQuality ? 1 : 0);
    connect(m_quality, &SegmentedChoice::chosenChanged, this, [this](int index) {
        m_settings.setRecordingQualityTier(
            index == 0 ? RecordingQualityTier::smallerFile : RecordingQualityTier::highQuality);
    });
    m_format->setObjectName(QStringLiteral("format"));
    // Any format other than GIF selects segment 0, which the handler stores as MP4.
    m_format->choose(settings.recordingOutputFormat() == RecordingOutputFormat::gif ? 1 : 0);
    connect(m_format, &SegmentedChoice::chosenChanged, this, [this](int index) {
        m_settings.setRecordingOutputFormat(
            index == 0 ? RecordingOutputFormat::mp4 : RecordingOutputFormat::gif);
    });
    auto* start = new QPushButton(L10n::tr(L10nKey::recordingConfirmStart));
    // The names start and cancel are also the selectors in confirmStyle; renaming a button here
    // would lose its style.
    start->setObjectName(QStringLiteral("start"));
    connect(start, &QPushButton::clicked, this, [this] { finish(true); });
    auto* cancel = new QPushButton(L10n::tr(L10nKey::commonCancel));
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
    // The order of this array is the order on screen, left to right. The controls were created
    // without a parent; adding them to the row hands them to the surface, which then owns them.
    QWidget* const controls[] = { m_systemAudio, m_microphone, m_quality, m_format, start, cancel };
    for (QWidget* control : controls) {
        row->addWidget(control, 0, Qt::AlignVCenter);
        // Return and Esc belong to the panel, whichever control was clicked last.
        control->setFocusPolicy(Qt::NoFocus);
    }
    // The controls refuse the focus, so the panel has to accept it for keyPressEvent() to see
    // Return and Esc.
    setFocusPolicy(Qt::StrongFocus);
    BackgroundDragMover::attach(this);
    adjustSize();
}

// Puts the panel below the anchor, centred on it, and moves it only as far as the visible area
// demands. It reads no widget state, so the size passed in must be the final one.
QPoint RecordingConfirmPanel::placement(const QSize& panel, const QRect& anchor, const QRect& visibleArea)
{
    int y = anchor.y() + anchor.height() + anchorGap;
    // If the panel would cross the bottom margin it goes above the anchor. Say the area is 1080
    // high, the gap 10 and the margin 8: an anchor from 900 to 1050 with a panel 50 high gives
    // 1060, whose end at 1110 passes 1072, so y becomes 900 - 10 - 50 = 840. For an anchor filling
    // the screen that would be -60, and the maximum holds it at 8, on top of the anchor.
    if (y + panel.height() > visibleArea.y() + visibleArea.height() - screenMargin)
        y = std::max(visibleArea.y() + screenMargin, anchor.y() - anchorGap - panel.height());
    int x = anchor.x() + anchor.width() / 2 - panel.width() / 2;
    // The right edge is limited first and the left last, so a panel wider than the area keeps its
    // left end in view and runs over on the right.
    x = std::min(x, visibleArea.x() + visibleArea.width() - panel.width() - screenMargin);
    x = std::max(x, visibleArea.x() + screenMargin);
    return { x, y };
}

void RecordingConfirmPanel::showNear(const QRect& anchor, const QRect& visibleArea)
{
    // The size must be settled before placement() uses it to centre the panel and test the bottom
    // edge.
    adjustSize();
    move(placement(size(), anchor, visibleArea));
    show();
    raise();
    // Keys go to the active window only, so without activation and focus Return and Esc would not
    // arrive.
    activateWindow();
    setFocus();
}

void RecordingConfirmPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        finish(false);
        return;
    case Qt::Key_Return:
    // Key_Enter is the keypad's key; both start the recording.
    case Qt::Key_Enter:
        finish(true);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void RecordingConfirmPanel::finish(bool start)
{
    // Hidden before either signal, so a directly connected receiver already finds the panel gone.
    // It is not deleted, and showNear() can bring it back.
    hide();
    if (start)
        emit startChosen();
    else
        emit cancelled();
}

} // namespace quorvel
