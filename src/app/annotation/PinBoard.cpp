/*
 * Keeps the open pins in two lists and owns the windows in them. A new pin gets its number in the
 * cascade and is then tracked: its close signal takes it off its list and deletes it. Hiding and
 * recalling walk both lists and share one flag, which a new pin resets.
 */
#include "app/annotation/PinBoard.h"

#include "app/annotation/PinnedScreenshotWindow.h"
#include "app/annotation/PinnedTextWindow.h"
#include "core/l10n/L10n.h"

namespace quorvel {

PinBoard::PinBoard(std::shared_ptr<StickyWindows> stickyWindows)
    : m_stickyWindows(std::move(stickyWindows))
{
}

PinBoard::~PinBoard()
{
    // The pins have no parent widget, so the board deletes them itself; those closed earlier have
    // already left the lists.
    qDeleteAll(pins());
}

template <typename Pin> void PinBoard::track(Pin* pin, QList<Pin*>& list)
{
    // Its own close event is still running: it goes once that has returned.
    connect(pin, &PinWindow::closed, this, [this, pin, &list] {
        list.removeOne(pin);
        pin->deleteLater();
    });
    list.append(pin);
    m_stashed = false;
}

PinnedScreenshotWindow& PinBoard::makeScreenshotPin()
{
    auto* pin = new PinnedScreenshotWindow(m_stickyWindows);
    pin->setCascadeIndex(int(m_screenshotPins.size()));
    track(pin, m_screenshotPins);
    return *pin;
}

PinnedTextWindow& PinBoard::makeTextPin()
{
    auto* pin = new PinnedTextWindow(m_stickyWindows);
    // Counted before the pin joins its list: with two screenshots and one text open, the new text
    // pin gets index 3.
    pin->setCascadeIndex(int(m_screenshotPins.size() + m_textPins.size()));
    track(pin, m_textPins);
    return *pin;
}

QList<PinWindow*> PinBoard::pins() const
{
    QList<PinWindow*> all(m_screenshotPins.cbegin(), m_screenshotPins.cend());
    all.append(QList<PinWindow*>(m_textPins.cbegin(), m_textPins.cend()));
    return all;
}

QString PinBoard::toggleAll()
{
    const QList<PinWindow*> all = pins();
    if (all.isEmpty())
        return L10n::tr(L10nKey::pinsNone);
    const bool recall = m_stashed;
    for (PinWindow* pin : all) {
        if (recall)
            pin->showWithoutActivating();
        else
            pin->hide();
    }
    m_stashed = !recall;
    return L10n::tr(recall ? L10nKey::pinsRecalledFormat : L10nKey::pinsStashedFormat, int(all.size()));
}

} // namespace quorvel
