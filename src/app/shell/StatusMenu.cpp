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

StatusMenu::StatusMenu(
    const QList<ActionCatalogEntry>& favorites, const QStringList& notes, Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("QuorvelStatusMenu"));
    if (m_handlers.openResourceManagement) {
        m_failure = m_menu->addAction(QString());
        m_failure->setEnabled(false);
        m_failure->setVisible(false);
        m_statsDetail = m_menu->addAction(MenuText::literal(QStringLiteral("…")));
        m_statsDetail->setEnabled(false);
        addItem(L10n::tr(L10nKey::memoryManagementTitle) + QStringLiteral("…"),
            m_handlers.openResourceManagement);
        m_menu->addSeparator();
    }
    for (const QString& note : notes)
        m_menu->addAction(MenuText::literal(note))->setEnabled(false);
    if (!notes.isEmpty())
        m_menu->addSeparator();

    addItem(L10n::tr(L10nKey::menuOpenPanel), m_handlers.openPanel);
    m_pauseRecording = addItem(L10n::tr(L10nKey::menuPauseRecording), m_handlers.togglePauseRecording);
    m_pauseRecording->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_P));
    m_stopRecording = addItem(L10n::tr(L10nKey::menuStopRecording), m_handlers.stopRecording);
    m_stopRecording->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_S));
    setRecordingItemsVisible(false);
    addItem(L10n::tr(L10nKey::menuOpenExpiryDashboard), m_handlers.openExpiryDashboard)
        ->setIcon(menuSymbol(ActionIcon::symbol(QStringLiteral("hourglass"))));
    m_menu->addSeparator();

    for (const ActionCatalogEntry& entry : favorites) {
        const QString id = entry.id();
        const QString title = L10n::builtInActionTitle(id, L10n::current()).value_or(entry.descriptor.title);
        QAction* item = addItem(title, [this, id] {
            if (m_handlers.runFavorite)
                m_handlers.runFavorite(id);
        });
        if (const std::optional<ActionBinding> binding = SeedBindings::favoriteBinding(id))
            item->setIcon(ActionIcon::isTemplate(*binding) ? menuSymbol(ActionIcon::image(*binding))
                                                           : ActionIcon::image(*binding));
    }
    if (!favorites.isEmpty())
        m_menu->addSeparator();

    m_keepAwake = m_menu->addAction(MenuText::literal(L10n::tr(L10nKey::menuKeepAwake)));
    m_keepAwake->setCheckable(true);
    m_keepAwake->setIcon(menuSymbol(ActionIcon::symbol(QStringLiteral("cup.and.saucer"))));
    connect(m_keepAwake, &QAction::triggered, this, [this](bool requested) {
        // The handler reports what really took effect; a refusal flips the check back.
        m_keepAwake->setChecked(m_handlers.toggleKeepAwake ? m_handlers.toggleKeepAwake(requested) : false);
    });
    m_hideDesktopFiles = m_menu->addAction(MenuText::literal(L10n::tr(L10nKey::menuHideDesktopFiles)));
    m_hideDesktopFiles->setCheckable(true);
    m_hideDesktopFiles->setIcon(menuSymbol(ActionIcon::symbol(QStringLiteral("desktopcomputer"))));
    connect(m_hideDesktopFiles, &QAction::triggered, this, [this](bool requested) {
        m_hideDesktopFiles->setChecked(
            m_handlers.toggleDesktopIcons ? m_handlers.toggleDesktopIcons(requested) : false);
    });
    m_menu->addSeparator();

    addItem(L10n::tr(L10nKey::menuSettings), m_handlers.showSettings)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addItem(L10n::tr(L10nKey::menuCheckUpdates), m_handlers.checkForUpdates);
    addItem(L10n::tr(L10nKey::menuChangelog), m_handlers.openChangelog);
    addItem(L10n::tr(L10nKey::menuFeedback), m_handlers.openSupport);
    m_menu->addSeparator();
    m_quit = addItem(L10n::tr(L10nKey::menuQuit), m_handlers.quit);
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setObjectName(QStringLiteral("QuorvelQuitAction"));

    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusMenu::refreshBeforeShowing);
}

StatusMenu::~StatusMenu() = default;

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

QAction* StatusMenu::addItem(const QString& title, std::function<void()> handler)
{
    QAction* action = m_menu->addAction(MenuText::literal(title));
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] {
        if (handler)
            handler();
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
    m_keepAwake->setChecked(m_handlers.keepAwakeState && m_handlers.keepAwakeState());
    m_hideDesktopFiles->setChecked(
        m_handlers.desktopIconsHiddenState && m_handlers.desktopIconsHiddenState());
    const bool paused = m_handlers.recordingPaused && m_handlers.recordingPaused();
    m_pauseRecording->setText(
        MenuText::literal(L10n::tr(paused ? L10nKey::menuResumeRecording : L10nKey::menuPauseRecording)));
}

} // namespace quorvel
