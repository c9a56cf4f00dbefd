#pragma once

#include <QWidget>

class QCheckBox;

namespace quorvel {

class SettingsModel;
class SegmentedChoice;

// The one-row panel before a recording: system audio, microphone, quality and format, each
// written to the settings the moment it changes, then Start (Return) or Cancel (Esc). It takes
// the keyboard so those keys reach it.
class RecordingConfirmPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchorGap = 10;
    static constexpr int screenMargin = 8;

    explicit RecordingConfirmPanel(SettingsModel& settings, QWidget* parent = nullptr);

    // Places the panel next to `anchor` (global pixels) inside `visibleArea`, shows and activates it.
    void showNear(const QRect& anchor, const QRect& visibleArea);
    // Below the anchor; above it when there is no room below; at least 8 px inside the area.
    static QPoint placement(const QSize& panel, const QRect& anchor, const QRect& visibleArea);

signals:
    void startChosen();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(bool start);

    SettingsModel& m_settings;
    QCheckBox* m_systemAudio;
    QCheckBox* m_microphone;
    SegmentedChoice* m_quality;
    SegmentedChoice* m_format;
};

} // namespace quorvel
