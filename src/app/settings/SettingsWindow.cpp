#include "app/settings/SettingsWindow.h"

#include "app/editor/BindingEditorCoordinator.h"
#include "app/settings/SettingsCapturePage.h"
#include "app/settings/SettingsGeneralPage.h"
#include "app/settings/SettingsInvocationPage.h"
#include "app/settings/SettingsKeysPage.h"
#include "app/settings/SettingsModulesPage.h"
#include "app/settings/SettingsPanelPage.h"
#include "app/settings/SettingsPermissionsPage.h"
#include "app/settings/SettingsRows.h"
#include "app/settings/SettingsSidebar.h"
#include "app/views/WindowPlacement.h"
#include "core/l10n/L10n.h"
#include "core/settings/LaunchAtLoginToggle.h"
#include "core/settings/SettingsModel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {
namespace {

constexpr QSize contentSize { 1000, 640 };

} // namespace

SettingsWindow::SettingsWindow(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
    , m_coordinator(std::make_unique<BindingEditorCoordinator>())
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(L10n::tr(L10nKey::settingsWindowTitle));
    setMinimumSize(contentSize);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sidebar = new SettingsSidebar;
    m_sidebar->setFixedWidth(184);
    layout->addWidget(m_sidebar);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(1);
    layout->addWidget(divider);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    connect(m_sidebar, &SettingsSidebar::pageSelected, this, [this](SettingsPage page) { selectPage(page); });
    connect(m_sidebar, &SettingsSidebar::aboutRequested, this, &SettingsWindow::aboutRequested);
    connect(m_sidebar, &SettingsSidebar::supportRequested, this, &SettingsWindow::supportRequested);

    for (int digit = 1; digit <= static_cast<int>(allCases<SettingsPage>().size()); ++digit) {
        auto* shortcut
            = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + digit)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, digit] {
            if (const std::optional<SettingsPage> page = SettingsPages::pageForDigit(digit))
                selectPage(*page);
        });
    }
    connect(m_context.settings, &SettingsModel::didChange, this,
        [this](const QString& changedKey) { refreshFromSettings(SettingsModel::defaultsKey(changedKey)); });

    restoreFrame();
    const PreferenceStore& stored = preferences();
    const std::optional<qint64> legacy
        = stored.contains(QLatin1StringView(SettingsPages::legacyLastPageDefaultsKey))
        ? std::optional<qint64>(
            stored.integerValue(QLatin1StringView(SettingsPages::legacyLastPageDefaultsKey)).value_or(-1))
        : std::nullopt;
    selectPage(SettingsPages::restoredPage(
        stored.stringValue(QLatin1StringView(SettingsPages::lastPageIDDefaultsKey)), legacy));
}

SettingsWindow::~SettingsWindow() = default;

PreferenceStore& SettingsWindow::preferences() const
{
    return m_context.settings->preferenceStore();
}

void SettingsWindow::show(std::optional<SettingsPage> page)
{
    if (page) {
        selectPage(*page);
    } else {
        refreshFromSettings(std::nullopt);
    }
    QWidget::show();
    raise();
    activateWindow();
}

SettingsPageView* SettingsWindow::makePage(SettingsPage page)
{
    switch (page) {
    case SettingsPage::general: {
        auto* general = new SettingsGeneralPage(m_context);
        connect(
            general, &SettingsGeneralPage::onboardingRequested, this, &SettingsWindow::onboardingRequested);
        connect(general, &SettingsGeneralPage::updaterAutoCheckChanged, this,
            &SettingsWindow::updaterAutoCheckChanged);
        return general;
    }
    case SettingsPage::invocation:
        return new SettingsInvocationPage(m_context);
    case SettingsPage::panel:
        return new SettingsPanelPage(m_context);
    case SettingsPage::capture:
        return new SettingsCapturePage(m_context);
    case SettingsPage::keys: {
        auto* keys = new SettingsKeysPage(m_context, *m_coordinator);
        connect(
            keys, &SettingsKeysPage::revealBindingsRequested, this, &SettingsWindow::revealBindingsRequested);
        connect(
            keys, &SettingsKeysPage::exportBindingsRequested, this, &SettingsWindow::exportBindingsRequested);
        connect(
            keys, &SettingsKeysPage::importBindingsRequested, this, &SettingsWindow::importBindingsRequested);
        return keys;
    }
    case SettingsPage::modules:
        return new SettingsModulesPage(m_context);
    case SettingsPage::permissions:
        return new SettingsPermissionsPage(m_context);
    }
    return nullptr;
}

void SettingsWindow::selectPage(SettingsPage page)
{
    m_selectedPage = page;
    preferences().setString(QLatin1StringView(SettingsPages::lastPageIDDefaultsKey), storedName(page));
    m_sidebar->select(page);
    setWindowTitle(L10n::tr(L10nKey::settingsWindowTitle));
    SettingsPageView* view = makePage(page);
    auto* document = new QWidget;
    auto* column = new QVBoxLayout(document);
    // Side margins leave the key grid its width beside a vertical scroll bar.
    column->setContentsMargins(24, 28, 24, 24);
    column->setSpacing(18);
    QLabel* title = SettingsRows::label(L10n::tr(SettingsPages::titleKey(page)), 22, QFont::DemiBold);
    title->setObjectName(QStringLiteral("settingsPageTitle"));
    column->addWidget(title, 0, page == SettingsPage::keys ? Qt::AlignHCenter : Qt::AlignLeft);
    column->addSpacing(6);
    // At its own width rather than the width it hints: the wrapped notes of a row take their
    // height from the width they get, and a page sized by its hint clips them.
    view->setFixedWidth(std::max(view->contentWidth(), 660));
    // The page's height is kept by fitPageHeight(), not by its layout's minimum: a scroll area
    // lays its page out by minimum heights, which know nothing of wrapped notes, and would
    // squeeze them rather than scroll.
    if (QLayout* layout = view->layout())
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    view->installEventFilter(this);
    column->addWidget(view, 0, page == SettingsPage::keys ? Qt::AlignHCenter : Qt::AlignLeft);
    column->addStretch(1);
    // The old page goes with the old document.
    m_scroll->setWidget(document);
    m_page = view;
    refreshFromSettings(std::nullopt);
    fitPageHeight();
    // Again once the page's own deferred layout work has run.
    QTimer::singleShot(0, this, &SettingsWindow::fitPageHeight);
}

void SettingsWindow::showImported(const QString& text)
{
    if (auto* keys = qobject_cast<SettingsKeysPage*>(m_page.data()))
        keys->showImported(text);
}

void SettingsWindow::fitPageHeight()
{
    QLayout* layout = m_page ? m_page->layout() : nullptr;
    if (!layout)
        return;
    // The layout's own hint counts too: it gives the key grid no less than the grid asks for.
    const int wrapped = layout->hasHeightForWidth() ? layout->totalHeightForWidth(m_page->width()) : 0;
    m_page->setMinimumHeight(
        std::max({ wrapped, m_page->sizeHint().height(), layout->totalMinimumSize().height() }));
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever the page shows next (a key's details, a longer status), it grows to hold it.
    if (watched == m_page && event->type() == QEvent::LayoutRequest)
        fitPageHeight();
    return QWidget::eventFilter(watched, event);
}

void SettingsWindow::refreshFromSettings(std::optional<SettingsDefaultsKey> changedKey)
{
    if (m_page)
        m_page->refresh(changedKey);
}

void SettingsWindow::restoreFrame()
{
    const std::optional<QString> stored = preferences().stringValue(QLatin1StringView(frameDefaultsKey));
    QRect frame;
    if (stored) {
        const QStringList parts = stored->split(QLatin1Char(' '));
        if (parts.size() == 4)
            frame = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    }
    // Saved on another desk, at another scale or with its title bar already out of reach: it comes
    // back whole on a display, shrunk to it where it can be.
    if (frame.isValid()) {
        resize(frame.size().expandedTo(contentSize));
        move(frame.topLeft());
        WindowPlacement::keepReachable(*this);
    } else {
        resize(contentSize);
        WindowPlacement::centreOnWorkScreen(*this);
    }
    m_frameRestored = true;
}

void SettingsWindow::saveFrame()
{
    if (!m_frameRestored || !isVisible())
        return;
    // Where the frame starts, title bar included, and the size inside it: what moving and sizing a
    // window take back.
    const QPoint place = pos();
    preferences().setString(QLatin1StringView(frameDefaultsKey),
        QStringLiteral("%1 %2 %3 %4").arg(place.x()).arg(place.y()).arg(width()).arg(height()));
}

void SettingsWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void SettingsWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    saveFrame();
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    // Closing only hides: the next showing brings the same window, page and controls.
    event->ignore();
    hide();
}

bool SettingsWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_context.launchAtLogin
        && m_selectedPage == SettingsPage::general)
        m_context.launchAtLogin->refresh();
    return QWidget::event(event);
}

} // namespace quorvel
