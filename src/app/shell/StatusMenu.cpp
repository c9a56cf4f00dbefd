/*
 * Builds a QMenu once, in its constructor, and turns each click into a signal of the owning
 * object, so the menu itself runs no action. The texts and icons are fixed at construction, apart
 * from the detail line, the failure line and the pause title. The two checkable items and the
 * pause title are read from the Switches object just before the menu opens. Whoever owns the menu
 * connects the signals and pushes in the recording and failure state, and builds a new object when
 * the titles or favourites change.
 */
#include "app/shell/StatusMenu.h"

#include "app/panel/ActionIcon.h"
#include "app/views/MenuText.h"
#include "core/bindings/SeedBindings.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>

namespace quorvel {

StatusMenu::StatusMenu(const QList<ActionCatalogEntry>& favorites, const QStringList& notes,
    const Switches* switches, bool resourceItems, QObject* parent)
    : QObject(parent)
    , m_switches(switches)
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("QuorvelStatusMenu"));
    if (resourceItems) {
        // The failure line and the detail line exist only in this branch. Without resource items
        // both pointers stay null, which is why their setters test them first.
        m_failure = m_menu->addAction(QString());
        m_failure->setEnabled(false);
        m_failure->setVisible(false);
        m_statsDetail = m_menu->addAction(MenuText::literal(QStringLiteral("…")));
        m_statsDetail->setEnabled(false);
        addItem(L10n::tr(L10nKey::memoryManagementTitle) + QStringLiteral("…"),
            &StatusMenu::resourceManagementRequested);
        m_menu->addSeparator();
    }
    for (const QString& note : notes)
        m_menu->addAction(MenuText::literal(note))->setEnabled(false);
    if (!notes.isEmpty())
        m_menu->addSeparator();

    addItem(L10n::tr(L10nKey::menuOpenPanel), &StatusMenu::panelRequested);
    m_pauseRecording
        = addItem(L10n::tr(L10nKey::menuPauseRecording), &StatusMenu::recordingPauseToggleRequested);
    m_pauseRecording->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_P));
    m_stopRecording = addItem(L10n::tr(L10nKey::menuStopRecording), &StatusMenu::recordingStopRequested);
    m_stopRecording->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_S));
    // A new menu starts as if nothing were being recorded. The owner has to report the current
    // state after each construction, or a menu rebuilt during a recording would lack these two
    // items.
    setRecordingItemsVisible(false);
    addItem(L10n::tr(L10nKey::menuOpenExpiryDashboard), &StatusMenu::expiryDashboardRequested)
        ->setIcon(menuSymbol(ActionIcon::symbol(QStringLiteral("hourglass"))));
    m_menu->addSeparator();

    for (const ActionCatalogEntry& entry : favorites) {
        // The lambda below keeps its own copy of the id, because entry refers into the caller's
        // list, which may be gone by the time the item is clicked.
        const QString id = entry.id();
        const QString title = L10n::builtInActionTitle(id, L10n::current()).value_or(entry.descriptor.title);
        QAction* item = addItem(title);
        connect(item, &QAction::triggered, this, [this, id] { emit favoriteRequested(id); });
        // Template images are redrawn in the menu's text colour, while other images keep their own
        // colours. A favourite without a binding gets no icon but still emits its id.
        if (const std::optional<ActionBinding> binding = SeedBindings::favoriteBinding(id))
            item->setIcon(ActionIcon::isTemplate(*binding) ? menuSymbol(ActionIcon::image(*binding))
                                                           : ActionIcon::image(*binding));
    }
    // An empty list adds no separator here, since the one above already divides the groups.
    if (!favorites.isEmpty())
        m_menu->addSeparator();

    m_keepAwake = addSwitch(L10nKey::menuKeepAwake, QStringLiteral("cup.and.saucer"),
        &StatusMenu::keepAwakeToggleRequested, &Switches::keepAwakeIsOn);
    m_hideDesktopFiles = addSwitch(L10nKey::menuHideDesktopFiles, QStringLiteral("desktopcomputer"),
        &StatusMenu::desktopFilesToggleRequested, &Switches::desktopFilesHidden);
    m_menu->addSeparator();

    addItem(L10n::tr(L10nKey::menuSettings), &StatusMenu::settingsRequested)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addItem(L10n::tr(L10nKey::menuCheckUpdates), &StatusMenu::updateCheckRequested);
    addItem(L10n::tr(L10nKey::menuChangelog), &StatusMenu::changelogRequested);
    addItem(L10n::tr(L10nKey::menuFeedback), &StatusMenu::supportRequested);
    m_menu->addSeparator();
    m_quit = addItem(L10n::tr(L10nKey::menuQuit), &StatusMenu::quitRequested);
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setObjectName(QStringLiteral("QuorvelQuitAction"));

    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusMenu::refreshBeforeShowing);
}

StatusMenu::~StatusMenu() = default;

// Makes a normal and a disabled pixmap from one drawing. Size, pixel ratio and colours are taken
// from the menu at the time of the call, so an icon made earlier does not follow a later palette
// change.
QIcon StatusMenu::menuSymbol(const QIcon& symbol) const
{
    // Symbols are single-colour drawings: in the menu's text colour they read on light and dark
    // menus alike, disabled or not.
    const int side = m_menu->style()->pixelMetric(QStyle::PM_SmallIconSize);
    const qreal ratio = m_menu->devicePixelRatioF();
    QIcon tinted;
    tinted.addPixmap(
        ActionIcon::tintedPixmap(symbol, QSize(side, side), ratio, m_menu->palette().text().color()));
    tinted.addPixmap(ActionIcon::tintedPixmap(symbol, QSize(side, side), ratio,
                         m_menu->palette().color(QPalette::Disabled, QPalette::Text)),
        QIcon::Disabled);
    return tinted;
}

// Each item title passes through here and is converted once by MenuText::literal, so callers hand
// over the plain text.
QAction* StatusMenu::addItem(const QString& title)
{
    return m_menu->addAction(MenuText::literal(title));
}

QAction* StatusMenu::addItem(const QString& title, void (StatusMenu::*signal)())
{
    QAction* action = addItem(title);
    // The signal takes no parameters, so Qt drops the checked flag that triggered carries.
    connect(action, &QAction::triggered, this, signal);
    return action;
}

// Adds an item whose check mark mirrors a state kept elsewhere. The signal and the getter come in
// as member pointers, so both switches share this one handler.
QAction* StatusMenu::addSwitch(
    L10nKey title, const QString& symbol, void (StatusMenu::*signal)(bool), bool (Switches::*state)() const)
{
    QAction* action = addItem(L10n::tr(title));
    action->setCheckable(true);
    action->setIcon(menuSymbol(ActionIcon::symbol(symbol)));
    connect(action, &QAction::triggered, this, [this, action, signal, state](bool requested) {
        // The signal has to come before the state is read: a directly connected receiver has
        // finished when emit returns. If the user clicks an unchecked item, Qt checks it and
        // passes true; if the receiver refuses, the getter still returns false and the mark is
        // removed. The setChecked call does not emit triggered, so the handler does not start
        // itself again.
        emit(this->*signal)(requested);
        // The check shows what really took effect: a refusal flips it back.
        action->setChecked(m_switches && (m_switches->*state)());
    });
    return action;
}

void StatusMenu::setStatsDetailLine(const QString& line)
{
    if (m_statsDetail)
        m_statsDetail->setText(MenuText::literal(line));
}

void StatusMenu::setFailureLine(const std::optional<QString>& failure)
{
    if (!m_failure)
        return;
    // No failure clears the text and hides the line. A failure that holds an empty string would
    // still show a blank line, since visibility depends on has_value alone.
    m_failure->setText(MenuText::literal(failure.value_or(QString())));
    m_failure->setVisible(failure.has_value());
}

void StatusMenu::setRecordingItemsVisible(bool visible)
{
    m_pauseRecording->setVisible(visible);
    m_stopRecording->setVisible(visible);
}

void StatusMenu::refreshBeforeShowing()
{
    // Without a Switches object both marks are cleared and the title reads as pause. Setting the
    // marks here emits no triggered signal, so opening the menu requests nothing.
    m_keepAwake->setChecked(m_switches && m_switches->keepAwakeIsOn());
    m_hideDesktopFiles->setChecked(m_switches && m_switches->desktopFilesHidden());
    const bool paused = m_switches && m_switches->recordingPaused();
    m_pauseRecording->setText(
        MenuText::literal(L10n::tr(paused ? L10nKey::menuResumeRecording : L10nKey::menuPauseRecording)));
}

} // namespace quorvel
