/*
 * Builds the general settings page once in the constructor and afterwards syncs its controls with
 * the model. User actions go to a SettingsModel setter, to the launch toggle or out as signals;
 * favoriteChosen and storeMetrics stand in between where several widgets make up one value.
 * refresh reads the stored values back, and since setChecked and setCurrentIndex do not send
 * clicked or activated, showing a value in a check box or pop-up does not store it again. The
 * settings pointer must stay valid for the page's whole life, while launchAtLogin may be null.
 */
#include "app/settings/SettingsGeneralPage.h"

#include "app/panel/ActionCatalogMenuPopUp.h"
#include "app/panel/ActionIcon.h"
#include "app/settings/SegmentedControl.h"
#include "app/settings/SettingsRows.h"
#include "app/views/DeliberatePopUp.h"
#include "app/views/PickerRowDelegate.h"
#include "core/l10n/L10n.h"
#include "core/panel/ActionCatalogMenuPresentation.h"
#include "core/settings/LaunchAtLoginToggle.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/StatsMetric.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace quorvel {
namespace {

// Maps a segment index to a language, in the same order as the labels given to m_language: segment
// 1 is Chinese and stores simplifiedChinese. Reorder both together, as the click handler and
// refresh rely on this array.
constexpr std::array<AppLanguage, 3> languageOrder { AppLanguage::system, AppLanguage::simplifiedChinese,
    AppLanguage::english };

L10nKey metricTitle(StatsMetric metric)
{
    switch (metric) {
    case StatsMetric::cpu:
        return L10nKey::statsMetricCPU;
    case StatsMetric::memory:
        return L10nKey::statsMetricMemory;
    case StatsMetric::gpu:
        return L10nKey::statsMetricGPU;
    case StatsMetric::disk:
        return L10nKey::statsMetricDisk;
    case StatsMetric::battery:
        return L10nKey::statsMetricBattery;
    case StatsMetric::network:
        return L10nKey::statsMetricNetwork;
    case StatsMetric::codex:
        return L10nKey::statsMetricCodex;
    }
    return L10nKey::statsMetricCPU;
}

// Finds where a stored value sits in a control's order, so english in languageOrder gives 2. A
// value that is not in the array gives 0, the first segment.
template <typename Enum, std::size_t N> int indexIn(const std::array<Enum, N>& order, Enum value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (order[i] == value)
            return static_cast<int>(i);
    }
    return 0;
}

QCheckBox* checkbox(L10nKey title)
{
    auto* box = new QCheckBox(L10n::tr(title));
    return box;
}

} // namespace

SettingsGeneralPage::SettingsGeneralPage(const SettingsPageContext& context, QWidget* parent)
    : SettingsPageView(parent)
    , m_context(context)
{
    SettingsModel& settings = *m_context.settings;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(14);
    page->addWidget(SettingsRows::heading(L10n::tr(L10nKey::settingsGeneralSectionApplication)));

    m_language = new SegmentedControl({ L10n::tr(L10nKey::settingsLanguageSystem),
        L10n::tr(L10nKey::settingsLanguageChinese), L10n::tr(L10nKey::settingsLanguageEnglish) });
    m_language->setObjectName(QStringLiteral("languageControl"));
    m_language->setFixedWidth(272);
    // The lambda refers to the model directly, so the model has to outlive the page. The range
    // check keeps an odd index from reading past the array.
    connect(m_language, &SegmentedControl::segmentChosen, this, [&settings](int index) {
        if (index >= 0 && index < static_cast<int>(languageOrder.size()))
            settings.setAppLanguage(languageOrder[static_cast<std::size_t>(index)]);
    });
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsLanguageTitle),
        L10n::tr(L10nKey::settingsLanguageDescription), m_language));

    // Without an updater the row would show a checkbox that can never change anything.
    if (m_context.hasUpdater) {
        m_autoUpdate = checkbox(L10nKey::settingsAutoUpdateToggle);
        // The click leaves as this page's own signal and nothing is stored here; refresh asks the
        // host for the state. Without an updater m_autoUpdate stays null, which refresh tests.
        connect(m_autoUpdate, &QCheckBox::clicked, this, &SettingsGeneralPage::updaterAutoCheckChanged);
        page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsAutoUpdateTitle),
            L10n::tr(L10nKey::settingsAutoUpdateDescription), m_autoUpdate));
    }
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsLaunchAtLoginTitle),
        L10n::tr(L10nKey::settingsLaunchAtLoginDescription), makeLaunchAtLoginControl()));
    auto* onboarding = new QPushButton(L10n::tr(L10nKey::settingsOnboardingOpen));
    onboarding->setObjectName(QStringLiteral("onboardingButton"));
    connect(onboarding, &QPushButton::clicked, this, &SettingsGeneralPage::onboardingRequested);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsOnboardingTitle),
        L10n::tr(L10nKey::settingsOnboardingDescription), onboarding));

    page->addWidget(SettingsRows::heading(L10n::tr(L10nKey::settingsPanelSectionMenuBar)));
    m_date = checkbox(L10nKey::settingsShowMenuBarDateToggle);
    connect(m_date, &QCheckBox::clicked, &settings, &SettingsModel::setShowMenuBarDate);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsMenuBarDateTitle),
        L10n::tr(L10nKey::settingsMenuBarDateDescription), m_date));
    m_statsTile = checkbox(L10nKey::settingsStatsMenuBarToggle);
    connect(m_statsTile, &QCheckBox::clicked, &settings, &SettingsModel::setStatsMenuBarTile);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsStatsMenuBarTitle),
        L10n::tr(L10nKey::settingsStatsMenuBarDescription), m_statsTile));
    auto* metrics = new QWidget;
    // Seven boxes in one line are wider than the page in either language: four to a line.
    auto* metricsLayout = new QGridLayout(metrics);
    metricsLayout->setContentsMargins(0, 0, 0, 0);
    metricsLayout->setHorizontalSpacing(12);
    metricsLayout->setVerticalSpacing(4);
    constexpr int metricsPerLine = 4;
    for (const StatsMetric metric : allCases<StatsMetric>()) {
        QCheckBox* box = checkbox(metricTitle(metric));
        connect(box, &QCheckBox::clicked, this, &SettingsGeneralPage::storeMetrics);
        const int index = static_cast<int>(m_metrics.size());
        metricsLayout->addWidget(box, index / metricsPerLine, index % metricsPerLine);
        // The position here equals the position in allCases<StatsMetric>(); storeMetrics and
        // refresh pair boxes with metrics by that index alone.
        m_metrics.append(box);
    }
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsStatsMetricsTitle),
        L10n::tr(L10nKey::settingsStatsMetricsDescription), metrics));
    // The labels must follow the order of allCases<StatsTileDensity>(), because the click handler
    // and refresh convert between index and density through it.
    m_density = new SegmentedControl({ L10n::tr(L10nKey::statsDensityFull),
        L10n::tr(L10nKey::statsDensityCompact), L10n::tr(L10nKey::statsDensityMinimal) });
    connect(m_density, &SegmentedControl::segmentChosen, this, [&settings](int index) {
        constexpr auto densities = allCases<StatsTileDensity>();
        if (index >= 0 && index < static_cast<int>(densities.size()))
            settings.setStatsTileDensity(densities[static_cast<std::size_t>(index)]);
    });
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsStatsDensityTitle),
        L10n::tr(L10nKey::settingsStatsDensityDescription), m_density));
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsMenuBarFavoritesTitle),
        L10n::tr(L10nKey::settingsMenuBarFavoritesDescription), makeFavoritesControl()));
    page->addStretch(1);
    // Comes last, when the widgets and the changed callback are in place to receive a status.
    if (m_context.launchAtLogin)
        m_context.launchAtLogin->refresh();
}

// Stacks the box, the status note and the button that opens the login item settings. With no
// toggle in the context the box is disabled, the other two stay hidden and nothing is connected.
QWidget* SettingsGeneralPage::makeLaunchAtLoginControl()
{
    auto* control = new QWidget;
    auto* layout = new QVBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_launchAtLogin = checkbox(L10nKey::settingsLaunchAtLoginToggle);
    m_launchAtLogin->setObjectName(QStringLiteral("launchAtLoginCheckbox"));
    m_launchAtLoginStatus = SettingsRows::note(QString(), 11, 440);
    m_launchAtLoginStatus->setObjectName(QStringLiteral("launchAtLoginStatus"));
    m_launchAtLoginSettings = new QPushButton(L10n::tr(L10nKey::settingsLoginItemOpenSettings));
    m_launchAtLoginSettings->setVisible(false);
    layout->addWidget(m_launchAtLogin, 0, Qt::AlignLeft);
    layout->addWidget(m_launchAtLoginStatus);
    layout->addWidget(m_launchAtLoginSettings, 0, Qt::AlignLeft);
    LaunchAtLoginToggle* toggle = m_context.launchAtLogin;
    if (!toggle) {
        m_launchAtLogin->setEnabled(false);
        m_launchAtLoginStatus->hide();
        return control;
    }
    connect(m_launchAtLogin, &QCheckBox::clicked, this, [toggle](bool on) { toggle->toggle(on); });
    connect(
        m_launchAtLoginSettings, &QPushButton::clicked, this, [toggle] { toggle->openLoginItemSettings(); });
    // The toggle comes from the context and may outlive the page, hence the guarded pointer.
    // Assigning replaces a callback set before, so one toggle reports to one page at a time.
    toggle->changed = [page = QPointer<SettingsGeneralPage>(this)] {
        if (page)
            page->showLaunchAtLogin();
    };
    return control;
}

// Copies the toggle's presentation into the widgets, so the box ends up showing the toggle's state
// and not merely the last click.
void SettingsGeneralPage::showLaunchAtLogin()
{
    if (!m_context.launchAtLogin)
        return;
    const LaunchAtLoginToggle::Presentation& shown = m_context.launchAtLogin->presentation();
    m_launchAtLogin->setChecked(shown.checked);
    m_launchAtLogin->setEnabled(shown.enabled);
    m_launchAtLoginSettings->setVisible(shown.settingsButtonVisible);
    m_launchAtLoginSettings->setEnabled(shown.settingsButtonEnabled);
    m_launchAtLoginStatus->setText(L10n::tr(shown.statusKey));
}

// Makes one pop-up per slot and leaves it empty for refreshFavorites to fill. m_favorites grows in
// slot order, so its index is the slot number, while the labels count from 1.
QWidget* SettingsGeneralPage::makeFavoritesControl()
{
    auto* control = new QWidget;
    auto* layout = new QVBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int slot = 0; slot < MenuBarFavoriteSlots::maximumCount; ++slot) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel* label = SettingsRows::label(
            L10n::tr(L10nKey::settingsMenuBarFavoriteSlotFormat, slot + 1), 12, QFont::Medium);
        label->setFixedWidth(52);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* popUp = new DeliberatePopUp;
        popUp->setFixedWidth(280);
        popUp->setObjectName(QStringLiteral("favoriteSlot%1").arg(slot + 1));
        popUp->setItemDelegate(new PickerRowDelegate(popUp));
        // The slot is captured by value because the signal carries just the row index.
        connect(popUp, &QComboBox::activated, this, [this, slot](int index) { favoriteChosen(slot, index); });
        row->addWidget(label);
        row->addWidget(popUp);
        layout->addLayout(row);
        m_favorites.append(popUp);
    }
    return control;
}

// Rebuilds the pop-ups from nothing: the none row at 0, a separator at 1, then the offered
// actions. The whole list is remade because the offer depends on the module state and the texts on
// the language.
void SettingsGeneralPage::refreshFavorites()
{
    const SettingsModel& settings = *m_context.settings;
    const FeatureModuleState modules = settings.featureModuleState();
    const QList<ActionCatalogMenuSectionPresentation> sections
        = ActionCatalogMenuPresentation::sections(ActionCatalogSurface::menuBarFavorite, modules, false);
    const QList<std::optional<QString>> favoriteSlots = settings.menuBarFavoriteSlots().actionIDs();
    for (int slot = 0; slot < m_favorites.size(); ++slot) {
        QComboBox* popUp = m_favorites.at(slot);
        // Clearing and refilling moves the current index several times; the blocker keeps those
        // steps from listeners and lets go at the end of each pass, also on continue.
        const QSignalBlocker quiet(popUp);
        popUp->clear();
        popUp->addItem(L10n::tr(L10nKey::commonNone));
        popUp->setItemData(0, ActionCatalogMenuPresentation::clearItemTag, ActionCatalogMenuPopUp::tagRole);
        popUp->insertSeparator(1);
        ActionCatalogMenuPopUp::append(sections, popUp, &ActionIcon::image);
        // A stored list shorter than the pop-ups counts as empty slots: with three entries, slot 3
        // reads as nullopt.
        const std::optional<QString> id = slot < favoriteSlots.size() ? favoriteSlots.at(slot) : std::nullopt;
        if (!id) {
            popUp->setCurrentIndex(0);
            continue;
        }
        const int index = popUp->findData(*id, Qt::UserRole);
        if (index >= 0) {
            popUp->setCurrentIndex(index);
            continue;
        }
        // The stored action is not among those offered, so it gets a row of its own at the end
        // that names its id. Showing the none row instead would misstate what the slot holds.
        popUp->addItem(L10n::tr(L10nKey::settingsMenuBarFavoriteUnavailableFormat, *id), *id);
        const int unavailable = popUp->count() - 1;
        // A disabled row cannot be picked by the user, yet setCurrentIndex can still show it.
        if (auto* model = qobject_cast<QStandardItemModel*>(popUp->model()))
            model->item(unavailable)->setEnabled(false);
        popUp->setCurrentIndex(unavailable);
    }
}

// Turns a picked row into a change of one slot. A row that yields no selection stores nothing, and
// the refresh puts the pop-up back to the stored action.
void SettingsGeneralPage::favoriteChosen(int slot, int index)
{
    SettingsModel& settings = *m_context.settings;
    const std::optional<ActionCatalogMenuSelection> chosen
        = ActionCatalogMenuPopUp::selection(m_favorites.at(slot), index,
            ActionCatalogSurface::menuBarFavorite, settings.featureModuleState(), true);
    if (!chosen) {
        refreshFavorites();
        return;
    }
    // Changes one entry in a copy of all slots and stores the whole, so the other slots keep their
    // actions. The clear row becomes nullopt, which refreshFavorites shows as row 0.
    MenuBarFavoriteSlots favoriteSlots = settings.menuBarFavoriteSlots();
    favoriteSlots.setActionID(chosen->kind == ActionCatalogMenuSelection::Kind::clear
            ? std::nullopt
            : std::optional<QString>(chosen->actionID),
        slot);
    settings.setMenuBarFavoriteSlots(favoriteSlots);
    // An unchanged value sends no change: the pop-up still shows what is stored.
    refreshFavorites();
}

// Rebuilds the whole list from the boxes, so names are stored in allCases order whatever the order
// of the clicks. The full refresh then shows what the model kept.
void SettingsGeneralPage::storeMetrics()
{
    QStringList metrics;
    constexpr auto all = allCases<StatsMetric>();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (m_metrics.at(static_cast<qsizetype>(i))->isChecked())
            metrics.append(storedName(all[i]));
    }
    m_context.settings->setStatsMenuBarMetrics(metrics);
    refresh(std::nullopt);
}

// A missing key means that everything may have changed. A key limits just the launch status query
// and the rebuilding of the favourite lists; the plain controls are set on each call.
void SettingsGeneralPage::refresh(std::optional<SettingsDefaultsKey> changedKey)
{
    const SettingsModel& settings = *m_context.settings;
    m_language->setSelectedIndex(indexIn(languageOrder, settings.appLanguage()));
    if (m_autoUpdate)
        m_autoUpdate->setChecked(m_context.host.updaterAutoCheck());
    if (!changedKey && m_context.launchAtLogin)
        m_context.launchAtLogin->refresh();
    showLaunchAtLogin();
    m_date->setChecked(settings.showMenuBarDate());
    m_statsTile->setChecked(settings.statsMenuBarTile());
    const QStringList metrics = settings.statsMenuBarMetrics();
    constexpr auto all = allCases<StatsMetric>();
    for (std::size_t i = 0; i < all.size(); ++i)
        m_metrics.at(static_cast<qsizetype>(i))->setChecked(metrics.contains(storedName(all[i])));
    m_density->setSelectedIndex(indexIn(allCases<StatsTileDensity>(), settings.statsTileDensity()));
    // The missing key needs its own test, as an empty optional compares unequal to any key. The
    // three keys named are what the favourite rows are built from.
    if (!changedKey || changedKey == SettingsDefaultsKey::menuBarFavoriteActionIDs
        || changedKey == SettingsDefaultsKey::disabledFeatureModules
        || changedKey == SettingsDefaultsKey::appLanguage)
        refreshFavorites();
}

} // namespace quorvel
