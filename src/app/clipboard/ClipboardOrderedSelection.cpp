/*
 * Keeps an ordered list of picked entry ids while Ctrl is held and turns its release into at most
 * one paste request. toggle() opens the chord and edits the list; the key watch and the poll timer
 * both lead to finishIfNeeded(), which resets the state before it emits the outcome. Between
 * beginClickTracking() and endClickTracking() a release is only noted, then acted on when the
 * click ends. Picks are kept as ids, not rows, and are looked up in the model again at paste time.
 */
#include "app/clipboard/ClipboardOrderedSelection.h"

#include "app/clipboard/ClipboardHistoryListModel.h"
#include "app/clipboard/ClipboardHistoryListView.h"
#include "app/clipboard/ControlKeyWatch.h"
#include "core/l10n/L10n.h"

#include <QGuiApplication>
#include <QWidget>

namespace quorvel {

ClipboardOrderedSelection::ClipboardOrderedSelection(
    ClipboardHistoryListModel& model, ClipboardHistoryListView& list, QWidget& window)
    : QObject(&window)
    , m_model(model)
    , m_list(list)
    , m_window(window)
    , m_controlWatch(new ControlKeyWatch(this))
{
    connect(m_controlWatch, &ControlKeyWatch::controlChanged, this,
        &ClipboardOrderedSelection::controlKeyChanged);
    m_releasePoll.setInterval(commandReleasePollMilliseconds);
    m_releasePoll.setTimerType(Qt::PreciseTimer);
    connect(&m_releasePoll, &QTimer::timeout, this, [this] {
        if (m_active && !commandKeyDown()) {
            m_commandWasPressed = false;
            finishIfNeeded(false);
        }
    });
}

ClipboardOrderedSelection::~ClipboardOrderedSelection()
{
    removeReleaseWatch();
}

ClipboardEntryList ClipboardOrderedSelection::entries() const
{
    ClipboardEntryList picked;
    for (const QString& id : m_ids) {
        const int row = m_model.rowOf(id);
        if (row >= 0)
            picked.append(m_model.entry(row));
    }
    return picked;
}

QString ClipboardOrderedSelection::hintText() const
{
    return m_active ? L10n::tr(L10nKey::clipboardChordSelectionFormat, static_cast<int>(m_ids.size()))
                    : L10n::tr(L10nKey::clipboardChordHint);
}

bool ClipboardOrderedSelection::isWindowReady() const
{
    if (windowReadyForOrderedPasteForTesting)
        return *windowReadyForOrderedPasteForTesting;
    return m_window.isVisible() && m_window.isActiveWindow();
}

bool ClipboardOrderedSelection::commandKeyDown() const
{
    if (commandPressedStateForTesting)
        return *commandPressedStateForTesting;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void ClipboardOrderedSelection::showPicks(const QSet<QString>& changedIDs)
{
    m_model.setOrderedSelection(m_ids, changedIDs);
    emit hintChanged();
}

bool ClipboardOrderedSelection::toggle(int row)
{
    if (!m_model.hasRow(row))
        return false;
    m_commandWasPressed = true;
    // Taken before the edit so that the union below also names an entry that was just un-picked.
    // With A, B, C picked, un-picking A passes all three as changed: A loses its place while B and
    // C move from 2 and 3 to 1 and 2.
    const QSet<QString> before(m_ids.cbegin(), m_ids.cend());
    if (!m_active) {
        m_ids.clear();
        // m_active is still false here, so a userSelectionChanged() arriving from this clearing
        // returns at once instead of resetting the chord.
        m_list.selectEntries({});
        m_active = true;
    }
    const QString id = m_model.entry(row).id;
    // Picking an entry again after un-picking it puts it at the end, not back in its old place.
    if (!m_ids.removeOne(id))
        m_ids.append(id);
    const QSet<QString> now(m_ids.cbegin(), m_ids.cend());
    m_list.selectEntries(now);
    showPicks(before | now);
    startReleasePollIfNeeded();
    return true;
}

void ClipboardOrderedSelection::reset(bool clearSelection)
{
    // Copied before m_ids is emptied, because showPicks() must still name the entries that lose
    // their order.
    const QSet<QString> picked(m_ids.cbegin(), m_ids.cend());
    m_releasePoll.stop();
    m_active = false;
    m_releaseDeferredDuringClick = false;
    m_ids.clear();
    if (clearSelection)
        m_list.selectEntries({});
    showPicks(picked);
}

void ClipboardOrderedSelection::startReleasePollIfNeeded()
{
    if (!m_releasePoll.isActive() && m_active && m_window.isVisible())
        m_releasePoll.start();
}

void ClipboardOrderedSelection::installReleaseWatch()
{
    removeReleaseWatch();
    // Sampled after removeReleaseWatch(), which sets the flag to false.
    m_commandWasPressed = commandKeyDown();
    m_controlWatch->install();
    // Activated again mid-chord (the first activation can arrive late): the release still counts.
    startReleasePollIfNeeded();
}

void ClipboardOrderedSelection::removeReleaseWatch()
{
    m_controlWatch->remove();
    m_releasePoll.stop();
    m_commandWasPressed = false;
}

void ClipboardOrderedSelection::controlKeyChanged(bool down)
{
    if (!down && (m_commandWasPressed || m_active))
        finishIfNeeded(false);
    m_commandWasPressed = down;
}

void ClipboardOrderedSelection::finishIfNeeded(bool allowInactiveWindow)
{
    if (!m_active)
        return;
    // toggle() can restart the poll in the middle of a click, so a release may be noticed here
    // before the click has ended.
    if (m_trackingClick) {
        m_releaseDeferredDuringClick = true;
        return;
    }
    if (!allowInactiveWindow && !isWindowReady()) {
        reset(true);
        return;
    }
    // Both the entries and the completeness check need m_ids, which reset() empties. Resetting
    // before the signals means their receivers already find the chord over.
    const ClipboardEntryList picked = entries();
    const bool complete = picked.size() == m_ids.size();
    reset(true);
    // Three picks with one row gone give two entries, so nothing is pasted and invalidated() is
    // emitted. A chord whose picks were all un-picked ends with neither signal.
    if (!complete)
        emit invalidated();
    else if (!picked.isEmpty())
        emit pasteRequested(picked);
}

void ClipboardOrderedSelection::beginClickTracking()
{
    m_trackingClick = true;
    m_releasePoll.stop();
}

void ClipboardOrderedSelection::endClickTracking(std::optional<bool> commandPressed, bool allowInactiveWindow)
{
    m_trackingClick = false;
    const bool down = commandPressed.value_or(commandKeyDown());
    const bool deferred = m_releaseDeferredDuringClick;
    m_releaseDeferredDuringClick = false;
    m_commandWasPressed = down;
    if (!m_active)
        return;
    if (!allowInactiveWindow && !isWindowReady()) {
        reset(true);
        return;
    }
    // A deferred release finishes the chord even if Ctrl is down again by now.
    if (down && !deferred)
        startReleasePollIfNeeded();
    else
        finishIfNeeded(allowInactiveWindow);
}

void ClipboardOrderedSelection::userSelectionChanged(const QSet<QString>& selectedIDs)
{
    if (!m_active)
        return;
    // A selection the picks did not make ends the chord.
    if (selectedIDs != QSet<QString>(m_ids.cbegin(), m_ids.cend()))
        reset(true);
    else
        emit hintChanged();
}

bool ClipboardOrderedSelection::survives(const ClipboardEntryList& rows)
{
    if (!m_active)
        return true;
    QSet<QString> shown;
    for (const ClipboardEntry& entry : rows)
        shown.insert(entry.id);
    for (const QString& id : std::as_const(m_ids)) {
        if (!shown.contains(id)) {
            // reset() empties the list this loop is walking, so the function must return right
            // after it.
            reset(true);
            return false;
        }
    }
    return true;
}

} // namespace quorvel
