#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

// Trays come light and dark, and an icon drawn in one fixed grey all but vanishes on one of
// them. An embedding tray paints its own background behind our icon, so the icon's corners (our
// drawing leaves them empty) show it: a light backdrop asks for dark strokes. The tray may start
// after us, paint late or follow a theme change: the backdrop is looked at again a moment after
// the icon's window is shown, moved, painted or told of a new theme, and never on a clock, so an
// idle launcher is not woken. Main thread.
class TrayBackdrop : public QObject {
    Q_OBJECT

public:
    enum class Tone { dark, light };

    explicit TrayBackdrop(QObject* parent = nullptr);

    Tone tone() const { return m_tone; }
    // What a look concluded; told to every icon drawn over this backdrop when it changes.
    void setTone(Tone tone);
    // Looks at the backdrop again in a moment (the icon was shown or redrawn).
    void refresh();

    // The tone of a sample of the backdrop: light when its mean luminance is over the middle.
    static std::optional<Tone> toneOf(const QImage& sample);
    // Strokes that stand out on the tone.
    static QColor foreground(Tone tone);
    // Where a tray embedded one of our icons, on screen; empty while none is.
    static QRect embeddedPlace();

signals:
    void toneChanged(Tone tone);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows the events of the icon's window once the toolkit has made it, or, until then, the
    // application's, to learn when it is made.
    void follow();
    void look();

    QTimer m_lookAgain; // single shot: a burst of the window's events makes one look
    QPointer<QWidget> m_iconWindow;
    bool m_watchingApplication = false;
    Tone m_tone = Tone::dark;
};

} // namespace quorvel
