/*
 * Shows explanatory text for each permission tier, with a live status line for screen recording
 * and accessibility. The constructor builds the rows and fills them once through refreshStatus(),
 * which asks the host for the desktop's capabilities and passes each result to show(). After that
 * a timer repeats the check, running from the page's show event to its hide event.
 */
#include "app/settings/SettingsPermissionsPage.h"

#include "app/settings/SettingsRows.h"
#include "app/views/StatusDotView.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

SettingsPermissionsPage::SettingsPermissionsPage(const SettingsPageContext& context, QWidget* parent)
    : SettingsPageView(parent)
    , m_context(context)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(12);
    page->addWidget(SettingsRows::note(L10n::tr(L10nKey::settingsPermissionsIntro), 12, 660));
    const auto tier = [page](L10nKey title, L10nKey body) {
        page->addWidget(SettingsRows::heading(L10n::tr(title)));
        page->addWidget(SettingsRows::note(L10n::tr(body), 12, 660));
    };
    tier(L10nKey::settingsPermissionsTier0Title, L10nKey::settingsPermissionsTier0Body);
    tier(L10nKey::settingsPermissionsTier1ScreenTitle, L10nKey::settingsPermissionsTier1ScreenBody);
    // makeStatusRow() has to run before the next line, because it creates the impact label that is
    // added there.
    page->addWidget(makeStatusRow(m_screen));
    page->addWidget(m_screen.impact);
    tier(L10nKey::settingsPermissionsTier1AccessibilityTitle,
        L10nKey::settingsPermissionsTier1AccessibilityBody);
    page->addWidget(makeStatusRow(m_accessibility));
    page->addWidget(m_accessibility.impact);
    tier(L10nKey::settingsPermissionsVerifyTitle, L10nKey::settingsPermissionsVerifyBody);
    page->addStretch(1);
    m_poll.setInterval(refreshIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &SettingsPermissionsPage::refreshStatus);
    refreshStatus();
}

QWidget* SettingsPermissionsPage::makeStatusRow(StatusRow& row)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    row.dot = new StatusDotView(StatusDotView::State::inactive);
    row.dot->setFixedSize(7, 7);
    row.text = SettingsRows::label(QString(), 13, QFont::Medium);
    // The impact label is left out of the returned widget and has no parent yet, so the caller
    // must add it to a layout.
    row.impact = SettingsRows::note(QString(), 12, 660);
    layout->addWidget(row.dot, 0, Qt::AlignVCenter);
    layout->addWidget(row.text);
    layout->addStretch(1);
    return widget;
}

void SettingsPermissionsPage::show(StatusRow& row, bool granted, L10nKey grantedText, L10nKey notGrantedText,
    L10nKey grantedImpact, L10nKey notGrantedImpact)
{
    row.dot->state = granted ? StatusDotView::State::active : StatusDotView::State::warning;
    row.dot->update();
    row.text->setText(L10n::tr(granted ? grantedText : notGrantedText));
    row.impact->setText(L10n::tr(granted ? grantedImpact : notGrantedImpact));
    // Changing a copy of the label's own palette keeps its other colours. Granted text is white at
    // alpha 140 of 255, the other case an opaque orange.
    QPalette palette = row.impact->palette();
    palette.setColor(QPalette::WindowText, granted ? QColor(255, 255, 255, 140) : QColor(255, 159, 10));
    row.impact->setPalette(palette);
}

void SettingsPermissionsPage::refreshStatus()
{
    // One answer feeds both rows, so they describe the same moment.
    const DesktopCapabilities found = m_context.host.desktopCapabilities();
    show(m_screen, found.screenRecording(), L10nKey::settingsPermissionsScreenGranted,
        L10nKey::settingsPermissionsScreenNotGranted, L10nKey::settingsPermissionsScreenGrantedBody,
        L10nKey::settingsPermissionsScreenNotGrantedBody);
    show(m_accessibility, found.accessibility(), L10nKey::settingsPermissionsAccessibilityGranted,
        L10nKey::settingsPermissionsAccessibilityNotGranted,
        L10nKey::settingsPermissionsAccessibilityGrantedBody,
        L10nKey::settingsPermissionsAccessibilityNotGrantedBody);
}

void SettingsPermissionsPage::refresh(std::optional<SettingsDefaultsKey> changedKey)
{
    // A named key means a single setting changed, which is no reason to ask the desktop again;
    // only a full refresh does.
    if (!changedKey)
        refreshStatus();
}

void SettingsPermissionsPage::showEvent(QShowEvent* event)
{
    SettingsPageView::showEvent(event);
    // The first tick comes a full interval later, so until then the page shows the result of the
    // last check.
    m_poll.start();
}

void SettingsPermissionsPage::hideEvent(QHideEvent* event)
{
    SettingsPageView::hideEvent(event);
    m_poll.stop();
}

} // namespace quorvel
