#include "app/settings/SettingsSidebar.h"

#include "app/settings/SettingsRows.h"
#include "core/l10n/L10n.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

SettingsSidebar::SettingsSidebar(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(36, 36, 40));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    // Narrow side margins leave the longest page name ("Screenshot & Recording") its full width.
    layout->setContentsMargins(8, 16, 8, 12);
    layout->setSpacing(2);
    layout->addWidget(
        SettingsRows::label(L10n::tr(L10nKey::settingsSidebarProductName), 13, QFont::DemiBold));
    layout->addWidget(SettingsRows::note(L10n::tr(L10nKey::settingsSidebarProductTagline), 10.5, 160));
    layout->addSpacing(24);
    layout->addWidget(SettingsRows::note(L10n::tr(L10nKey::settingsSidebarTitle), 11, 160));
    layout->addSpacing(8);
    m_pages = new QListWidget;
    m_pages->setObjectName(QStringLiteral("settingsSidebarPages"));
    m_pages->setFrameShape(QFrame::NoFrame);
    m_pages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pages->setTextElideMode(Qt::ElideRight);
    m_pages->setSpacing(2);
    m_pages->setFixedHeight(7 * 40);
    m_pages->setStyleSheet(
        QStringLiteral("QListWidget { background: transparent; }"
                       "QListWidget::item { height: 34px; border-radius: 8px; padding-left: 8px; }"
                       "QListWidget::item:selected { background: rgba(133,130,232,0.24); color: white; }"));
    for (const SettingsPage page : allCases<SettingsPage>())
        m_pages->addItem(L10n::tr(SettingsPages::titleKey(page)));
    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) {
        constexpr auto pages = allCases<SettingsPage>();
        if (m_synchronizingSelection || row < 0 || row >= static_cast<int>(pages.size()))
            return;
        emit pageSelected(pages[static_cast<std::size_t>(row)]);
    });
    layout->addWidget(m_pages);
    layout->addStretch(1);
    for (const auto& [title, signal] :
        { std::pair { L10nKey::settingsSidebarAbout, &SettingsSidebar::aboutRequested },
            std::pair { L10nKey::settingsSidebarFeedbackHelp, &SettingsSidebar::supportRequested } }) {
        // A push button reads "&" as a mnemonic mark.
        auto* button = new QPushButton(L10n::tr(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
        connect(button, &QPushButton::clicked, this, signal);
        layout->addWidget(button);
    }
}

void SettingsSidebar::select(SettingsPage page)
{
    m_synchronizingSelection = true;
    m_pages->setCurrentRow(static_cast<int>(page));
    m_synchronizingSelection = false;
}

} // namespace quorvel
