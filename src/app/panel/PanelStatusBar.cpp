/*
 * Lays out a status text and five image buttons in a row and turns clicks into signals for the
 * owner. Hover reports from the buttons run through two single-shot timers, one to show and one to
 * hide a single tip shared by the whole toolbar. The five click handlers drop the hover state
 * before they emit anything. The switches are not kept here: their tints show what the owner last
 * passed in, while the expiry summary is stored because hover titles are rebuilt from it.
 */
#include "app/panel/PanelStatusBar.h"

#include "app/panel/PanelToolbarButton.h"
#include "app/panel/PanelToolbarGlyphs.h"
#include "app/panel/PanelToolbarHoverTipView.h"
#include "app/views/DarkAppearanceColours.h"
#include "app/views/SystemFont.h"
#include "app/views/TailCutLabel.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>

namespace quorvel {
namespace {

constexpr int toolbarSpacing = 10;

PanelToolbarButton* makeButton(PanelToolbarGlyphs::Glyph glyph, const char* objectName, QWidget* parent)
{
    auto* button = new PanelToolbarButton(PanelToolbarGlyphs::glyph(glyph), parent);
    button->setObjectName(QLatin1StringView(objectName));
    return button;
}

QColor toggleTint(bool on)
{
    return on ? DarkAppearanceColours::controlAccent() : DarkAppearanceColours::secondaryLabel();
}

} // namespace

// The tip starts without a parent because its host can be set later; showToolbarHoverTip moves it
// under the host when it is first needed.
PanelStatusBar::PanelStatusBar(QWidget* parent)
    : QWidget(parent)
    , m_status(new TailCutLabel(this))
    , m_calculator(makeButton(PanelToolbarGlyphs::Glyph::calculator, "QuorvelPanelCalculatorButton", this))
    , m_expiryButton(makeButton(PanelToolbarGlyphs::Glyph::hourglass, "QuorvelPanelExpiryButton", this))
    , m_keepAwake(makeButton(PanelToolbarGlyphs::Glyph::cupAndSaucer, "QuorvelPanelKeepAwakeButton", this))
    , m_desktopIcons(
          makeButton(PanelToolbarGlyphs::Glyph::desktopComputer, "QuorvelPanelDesktopIconsButton", this))
    , m_settings(makeButton(PanelToolbarGlyphs::Glyph::ellipsisCircle, "QuorvelPanelMenuButton", this))
    , m_tip(new PanelToolbarHoverTipView())
{
    m_status->setObjectName(QStringLiteral("QuorvelStatusLabel"));
    m_status->setAccessibleName(QStringLiteral("QuorvelStatusLabel"));
    m_status->setFont(systemFont(13));
    m_status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, DarkAppearanceColours::secondaryLabel());
    m_status->setPalette(palette);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(toolbarSpacing);
    layout->addWidget(m_status, 1);
    for (PanelToolbarButton* button : buttons()) {
        layout->addWidget(button, 0, Qt::AlignVCenter);
        connect(button, &PanelToolbarButton::hoverChanged, this, &PanelStatusBar::toolbarHoverChanged);
        connect(button, &PanelToolbarButton::interactionBegan, this, &PanelStatusBar::clearToolbarHoverState);
    }

    connect(m_calculator, &QAbstractButton::clicked, this, &PanelStatusBar::openCalculatorFromStatus);
    connect(m_expiryButton, &QAbstractButton::clicked, this, &PanelStatusBar::openExpiryFromStatus);
    connect(m_keepAwake, &QAbstractButton::clicked, this, &PanelStatusBar::toggleKeepAwakeInline);
    connect(m_desktopIcons, &QAbstractButton::clicked, this, &PanelStatusBar::toggleDesktopIconsInline);
    connect(m_settings, &QAbstractButton::clicked, this, &PanelStatusBar::openSettingsFromStatus);

    m_tipShowTimer.setSingleShot(true);
    m_tipShowTimer.setInterval(tipShowDelayMs);
    connect(&m_tipShowTimer, &QTimer::timeout, this, [this] {
        // The null test matters: if the button was destroyed, both guarded pointers are null and
        // would compare equal.
        if (m_pendingTipButton && m_pendingTipButton == m_hovered)
            showToolbarHoverTip(m_pendingTipButton);
    });
    m_tipHideTimer.setSingleShot(true);
    m_tipHideTimer.setInterval(tipHideDelayMs);
    connect(&m_tipHideTimer, &QTimer::timeout, this, [this] {
        if (m_hovered)
            return;
        m_tipShowTimer.stop();
        hideTip();
    });

    refreshLocalizedChrome();
}

// The guarded pointer is null if a host has already destroyed the tip as its child, and the delete
// then does nothing.
PanelStatusBar::~PanelStatusBar()
{
    // The tip may live in the host window rather than under this bar.
    delete m_tip;
}

// This order is both the left-to-right layout and the index order of the titles in
// refreshToolbarToolTips, so change the two together.
QList<PanelToolbarButton*> PanelStatusBar::buttons() const
{
    return { m_calculator, m_expiryButton, m_keepAwake, m_desktopIcons, m_settings };
}

void PanelStatusBar::setCalculatorAvailable(bool available)
{
    m_calculator->setVisible(available);
}

bool PanelStatusBar::calculatorAvailable() const
{
    // isHidden looks at the button's own flag, while isVisible would also be false whenever the
    // panel is closed.
    return !m_calculator->isHidden();
}

void PanelStatusBar::setStatus(const QString& text, bool settingsLink)
{
    setStatusText(text);
    m_settings->setTint(
        settingsLink ? DarkAppearanceColours::controlAccent() : DarkAppearanceColours::secondaryLabel());
}

void PanelStatusBar::setStatusText(const QString& text)
{
    m_status->setText(text);
    m_status->update();
}

QString PanelStatusBar::statusText() const
{
    return m_status->text();
}

QLabel* PanelStatusBar::statusLabel() const
{
    return m_status;
}

// The toggle handlers only emit a request and leave the tint alone, so a button changes colour
// when the owner reports back here. The desktop button is accented while the icons are hidden.
void PanelStatusBar::setInlineToggleStates(bool keepAwake, bool desktopIconsHidden)
{
    m_keepAwake->setTint(toggleTint(keepAwake));
    m_desktopIcons->setTint(toggleTint(desktopIconsHidden));
}

void PanelStatusBar::setExpiryAttentionSummary(const ExpiryAttentionSummary& summary)
{
    using namespace DarkAppearanceColours;
    // Stored before the refresh below, which reads it for the title. Expired items win over due
    // ones: 1 expired and 3 due gives red, 0 and 3 the brand colour, 0 and 0 the plain tint.
    m_expiry = summary;
    m_expiryButton->setTint(summary.expiredCount >= 1 ? systemRed()
            : summary.dueSoonCount > 0                ? brandAccent()
                                                      : secondaryLabel());
    refreshToolbarToolTips();
}

QString PanelStatusBar::expiryHoverTitle(const ExpiryAttentionSummary& summary)
{
    const bool expired = summary.expiredCount > 0;
    const bool dueSoon = summary.dueSoonCount >= 1;
    if (expired && dueSoon)
        return L10n::tr(L10nKey::expiryMixedTooltipFormat, summary.expiredCount, summary.dueSoonCount);
    if (expired)
        return L10n::tr(L10nKey::expiryExpiredTooltipFormat, summary.expiredCount);
    if (dueSoon)
        return L10n::tr(L10nKey::expiryBadgeTooltipFormat, summary.dueSoonCount);
    return L10n::tr(L10nKey::menuOpenExpiryDashboard);
}

void PanelStatusBar::refreshLocalizedChrome()
{
    m_calculator->setImageDescription(L10n::tr(L10nKey::menuOpenCalculator));
    m_expiryButton->setImageDescription(L10n::tr(L10nKey::menuOpenExpiryDashboard));
    m_keepAwake->setImageDescription(L10n::tr(L10nKey::menuKeepAwake));
    m_desktopIcons->setImageDescription(L10n::tr(L10nKey::menuHideDesktopFiles));
    m_settings->setImageDescription(L10n::tr(L10nKey::panelMoreMenu));
    refreshToolbarToolTips();
}

void PanelStatusBar::refreshToolbarToolTips()
{
    // Paired with buttons() by index: a button added there needs a title at the same place here,
    // or the loop reads past the end.
    const QString titles[] = {
        L10n::tr(L10nKey::menuOpenCalculator),
        expiryHoverTitle(),
        L10n::tr(L10nKey::menuKeepAwake),
        L10n::tr(L10nKey::menuHideDesktopFiles),
        L10n::tr(L10nKey::panelMoreMenu),
    };
    const QList<PanelToolbarButton*> all = buttons();
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i]->setHoverTitle(titles[i]);
}

// Takes effect the next time a tip is shown. The host must be an ancestor of the buttons, since
// mapTo converts positions up the parent chain.
void PanelStatusBar::setHoverTipHost(QWidget* host)
{
    m_tipHost = host;
}

QWidget* PanelStatusBar::tipHost() const
{
    return m_tipHost ? m_tipHost.data() : window();
}

// Stops both timers first so that only the latest event counts. Leaving one button starts the 60
// ms hide delay; entering the next after 40 ms cancels it, and since the tip is still up it moves
// at once. After 80 ms the tip is gone and the new button waits the full 150 ms.
void PanelStatusBar::toolbarHoverChanged(PanelToolbarButton* button, bool isHovering)
{
    m_tipShowTimer.stop();
    m_tipHideTimer.stop();
    if (isHovering) {
        m_hovered = button;
        if (m_tip && !m_tip->isHidden()) {
            showToolbarHoverTip(button);
            return;
        }
        m_pendingTipButton = button;
        m_tipShowTimer.start();
        return;
    }
    // The neighbour's enter may have been handled already, so a late leave must not clear the
    // newer button.
    if (m_hovered == button)
        m_hovered = nullptr;
    // A move to the neighbouring button within the delay keeps the tip up.
    m_tipHideTimer.start();
}

void PanelStatusBar::showToolbarHoverTip(PanelToolbarButton* button)
{
    QWidget* host = tipHost();
    if (!m_tip || !button || !host || button->window() != host->window() || button->hoverTitle().isEmpty())
        return;
    // Reparenting hides a widget, so the show at the end is needed even if the tip was up.
    if (m_tip->parentWidget() != host)
        m_tip->setParent(host);
    m_tip->label()->setText(button->hoverTitle());
    const double labelWidth = m_tip->label()->fontMetrics().horizontalAdvance(button->hoverTitle());
    const QRectF buttonRect(button->mapTo(host, QPoint(0, 0)), QSizeF(button->size()));
    m_tip->setGeometry(PanelToolbarHoverTipView::frameFor(buttonRect, labelWidth, host->size()));
    m_tip->raise();
    m_tip->show();
}

// The pointer may still rest on the button after a press; with no hovered button and no timer
// running, the tip stays away until the next enter event.
void PanelStatusBar::clearToolbarHoverState()
{
    m_hovered = nullptr;
    m_tipShowTimer.stop();
    m_tipHideTimer.stop();
    hideTip();
}

void PanelStatusBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // However the panel went away, no tip or pending tip outlives it.
    clearToolbarHoverState();
}

void PanelStatusBar::hideTip()
{
    if (m_tip)
        m_tip->hide();
}

void PanelStatusBar::dismissPanel()
{
    emit panelDismissRequested();
}

// The dismissal is emitted before the request, so directly connected receivers can close the panel
// before the calculator is asked for.
void PanelStatusBar::openCalculatorFromStatus()
{
    clearToolbarHoverState();
    dismissPanel();
    emit calculatorRequested();
}

void PanelStatusBar::openExpiryFromStatus()
{
    clearToolbarHoverState();
    dismissPanel();
    emit expiryRequested();
}

void PanelStatusBar::toggleKeepAwakeInline()
{
    clearToolbarHoverState();
    emit keepAwakeToggleRequested();
}

void PanelStatusBar::toggleDesktopIconsInline()
{
    clearToolbarHoverState();
    emit desktopIconsToggleRequested();
}

void PanelStatusBar::openSettingsFromStatus()
{
    clearToolbarHoverState();
    // Any connection to the menu signal counts, and it turns off the fallback to the settings. The
    // menu is anchored to the button, so this branch must not dismiss the panel.
    if (isSignalConnected(QMetaMethod::fromSignal(&PanelStatusBar::statusMenuRequested))) {
        emit statusMenuRequested(m_settings);
        return;
    }
    openSettingsDirectly();
}

void PanelStatusBar::openSettingsDirectly()
{
    dismissPanel();
    emit settingsRequested();
}

} // namespace quorvel
