#include "app/settings/SettingsSidebar.h"

#include "app/panel/ActionIcon.h"
#include "app/settings/SettingsRows.h"
#include "app/shell/StatusTrayIcon.h"
#include "app/views/ElidingLabel.h"
#include "app/views/ProductAppearance.h"
#include "app/views/SystemFont.h"
#include "core/l10n/L10n.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {
namespace {

constexpr QSize symbolSize { 16, 16 };
constexpr QSize brandIconSize { 36, 36 };

// The symbols are drawings shipped with the program, so the sidebar reads the same whatever icon
// theme the desktop has, or none. A list row draws its icon's Selected pixmap while it is the
// chosen one, so the chosen row's symbol stands out in the label colour with no repaint of ours.
QIcon symbol(const QString& name, const QColor& normal, const QColor& selected)
{
    const QIcon drawing(QStringLiteral(":/settings-icons/") + name + QStringLiteral(".svg"));
    QIcon icon;
    for (const qreal ratio : { 1.0, 2.0 }) {
        icon.addPixmap(ActionIcon::tintedPixmap(drawing, symbolSize, ratio, normal), QIcon::Normal);
        icon.addPixmap(ActionIcon::tintedPixmap(drawing, symbolSize, ratio, selected), QIcon::Selected);
    }
    return icon;
}

// The application's own icon once it has one; otherwise the wedge the tray shows, which is how
// the user knows the program.
QIcon productIcon()
{
    const QIcon application = QApplication::windowIcon();
    return application.isNull() ? StatusTrayIcon::icon(StatusItemPresentation {}) : application;
}

QWidget* brandHeader()
{
    auto* header = new QWidget;
    header->setFixedHeight(40);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    const QString productName = L10n::tr(L10nKey::settingsSidebarProductName);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("settingsSidebarBrandIcon"));
    icon->setFixedSize(brandIconSize);
    icon->setPixmap(productIcon().pixmap(brandIconSize, qApp->devicePixelRatio()));
    icon->setAccessibleName(productName);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    texts->addWidget(SettingsRows::label(productName, 13, QFont::DemiBold));
    // One line beside the icon, cut short rather than pushed out of the header.
    auto* tagline = new ElidingLabel(L10n::tr(L10nKey::settingsSidebarProductTagline));
    tagline->setFont(systemFont(10.5));
    QPalette palette = tagline->palette();
    palette.setColor(QPalette::WindowText, ProductAppearance::secondaryLabelColour());
    tagline->setPalette(palette);
    texts->addWidget(tagline);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return header;
}

} // namespace

SettingsSidebar::SettingsSidebar(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(36, 36, 40));
    setPalette(palette);
    const QColor labelColour = palette.color(QPalette::WindowText);
    auto* layout = new QVBoxLayout(this);
    // Narrow side margins leave the page names beside their symbols as much width as they can.
    layout->setContentsMargins(8, 16, 8, 12);
    layout->setSpacing(2);
    layout->addWidget(brandHeader());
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
    m_pages->setIconSize(symbolSize);
    // The chosen row is the accent at 0.24 over the sidebar, given as the colour that makes: the
    // view paints a row's title area twice, which would show a seam beside the symbol if it were
    // translucent.
    m_pages->setStyleSheet(
        QStringLiteral("QListWidget { background: transparent; show-decoration-selected: 1; }"
                       "QListWidget::item { height: 34px; border-radius: 8px; padding-left: 8px; }"
                       "QListWidget::item:selected { background: #3b3a56; color: white; }"));
    for (const SettingsPage page : allCases<SettingsPage>()) {
        auto* item = new QListWidgetItem(
            symbol(SettingsPages::symbolName(page), ProductAppearance::secondaryLabelColour(), labelColour),
            L10n::tr(SettingsPages::titleKey(page)));
        m_pages->addItem(item);
    }
    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) {
        constexpr auto pages = allCases<SettingsPage>();
        if (m_synchronizingSelection || row < 0 || row >= static_cast<int>(pages.size()))
            return;
        emit pageSelected(pages[static_cast<std::size_t>(row)]);
    });
    layout->addWidget(m_pages);
    layout->addStretch(1);
    struct Action {
        L10nKey title;
        const char* symbolName;
        void (SettingsSidebar::*signal)();
    };
    for (const Action& action :
        { Action { L10nKey::settingsSidebarAbout, "info.circle", &SettingsSidebar::aboutRequested },
            Action { L10nKey::settingsSidebarFeedbackHelp, "questionmark.circle",
                &SettingsSidebar::supportRequested } }) {
        // A push button reads "&" as a mnemonic mark.
        auto* button
            = new QPushButton(symbol(QString::fromLatin1(action.symbolName), labelColour, labelColour),
                L10n::tr(action.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setIconSize(symbolSize);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
        connect(button, &QPushButton::clicked, this, action.signal);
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
