#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace quorvel {

class PinWindow;
class PinnedScreenshotWindow;
class PinnedTextWindow;
class StickyWindows;

// The open pins, screenshots and texts, in the order they were made. Screenshot pins cascade
// among themselves and text pins after them. A pin closed by its window leaves at once; one
// hidden by Escape stays, and still counts. Main thread.
class PinBoard final : public QObject {
    Q_OBJECT

public:
    explicit PinBoard(std::shared_ptr<StickyWindows> stickyWindows);
    ~PinBoard() override;

    // Made, placed in the cascade, not yet shown. Every new pin makes the next toggle hide all.
    PinnedScreenshotWindow& makeScreenshotPin();
    PinnedTextWindow& makeTextPin();

    // Hides every pin, or shows them all again after the last toggle hid them; the text that
    // says which and how many ("No pinned screenshots." with none, which changes nothing).
    QString toggleAll();

    // Screenshot pins first, then text pins.
    QList<PinWindow*> pins() const;
    bool isStashed() const { return m_stashed; }

private:
    template <typename Pin> void track(Pin* pin, QList<Pin*>& list);

    std::shared_ptr<StickyWindows> m_stickyWindows;
    QList<PinnedScreenshotWindow*> m_screenshotPins;
    QList<PinnedTextWindow*> m_textPins;
    bool m_stashed = false;
};

} // namespace quorvel
