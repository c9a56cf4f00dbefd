/*
 * Builds a settings page with one row per feature module and keeps its switches and dots in step
 * with the settings model. The constructor creates the rows once and files their widgets in two
 * maps keyed by module id; switches start unticked and dots inactive until refresh() reads the
 * model. A click writes straight to the model, and the refresh that follows a settings change
 * brings the controls in line.
 */
#include "app/settings/SettingsModulesPage.h"

#include "app/settings/SettingsRows.h"
#include "app/views/StatusDotView.h"
#include "core/actions/FeatureModules.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/settings/SettingsModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

SettingsModulesPage::SettingsModulesPage(const SettingsPageContext& context, QWidget* parent)
    : SettingsPageView(parent)
    , m_context(context)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(18);
    page->addWidget(SettingsRows::note(L10n::tr(L10nKey::settingsModulesIntro), 12, 660));
    for (const FeatureModuleDescriptor& descriptor : FeatureModules::all())
        page->addWidget(makeModuleRow(descriptor));
    page->addStretch(1);
}

QWidget* SettingsModulesPage::makeModuleRow(const FeatureModuleDescriptor& descriptor)
{
    const ResolvedAppLanguage language = L10n::current();
    auto* row = new QWidget;
    row->setFixedWidth(660);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    auto* dot = new StatusDotView(StatusDotView::State::inactive);
    dot->setFixedSize(7, 7);
    m_dots.insert(descriptor.id, dot);
    titleLine->addWidget(dot, 0, Qt::AlignVCenter);
    titleLine->addWidget(
        SettingsRows::label(L10n::moduleTitle(descriptor.id, language), 13, QFont::DemiBold));
    titleLine->addStretch(1);
    column->addLayout(titleLine);
    column->addWidget(SettingsRows::note(L10n::moduleSummary(descriptor.id, language), 12, 440));
    QStringList builtIns;
    // Action ids without a built-in title are skipped, so the list can end up empty, in which case
    // the row gets no built-ins line.
    for (const QString& id : descriptor.actionIDs) {
        if (const std::optional<QString> title = L10n::builtInActionTitle(id, language))
            builtIns.append(*title);
    }
    if (!builtIns.isEmpty())
        column->addWidget(SettingsRows::note(
            L10n::tr(L10nKey::settingsModuleBuiltInsFormat, builtIns.join(QStringLiteral(", "))), 12, 440));
    // The launcher core's own note wins over a lockedReason it may carry, so a row shows at most
    // one of the two.
    if (descriptor.id == FeatureModuleID::launcherCore)
        column->addWidget(SettingsRows::note(L10n::tr(L10nKey::settingsModuleLauncherCoreNote), 12, 440));
    else if (descriptor.lockedReason)
        column->addWidget(SettingsRows::note(*descriptor.lockedReason, 12, 440));
    // The checkbox exists only once a row for this module is built, which is why refresh() tests
    // the pointer first.
    if (descriptor.id == FeatureModuleID::clipboardHistory) {
        m_autoPaste = new QCheckBox(L10n::tr(L10nKey::settingsAutoPasteToggle));
        connect(m_autoPaste, &QCheckBox::clicked, m_context.settings, &SettingsModel::setAutoPasteAfterClick);
        column->addWidget(m_autoPaste);
        column->addWidget(SettingsRows::note(L10n::tr(L10nKey::settingsAutoPasteDescription), 12, 440));
    }
    auto* text = new QWidget;
    text->setFixedWidth(440);
    // The column was filled without a parent; installing it here is what gives its widgets one.
    text->setLayout(column);
    layout->addWidget(text);
    layout->addStretch(1);
    auto* toggle = new QCheckBox;
    toggle->setObjectName(QStringLiteral("module-") + storedName(descriptor.id));
    toggle->setAccessibleName(L10n::moduleTitle(descriptor.id, language));
    if (descriptor.isRequired) {
        toggle->setEnabled(false);
        toggle->setToolTip(L10n::tr(L10nKey::settingsModuleAlwaysOn));
    }
    const FeatureModuleID id = descriptor.id;
    // clicked fires on user action and not on setChecked(), so refresh() can't write back to the
    // model. The new state starts from the model's state at click time, so changes made since the
    // row was built are kept.
    connect(toggle, &QCheckBox::clicked, this, [this, id](bool on) {
        SettingsModel& settings = *m_context.settings;
        settings.setFeatureModuleState(settings.featureModuleState().setting(id, on));
    });
    m_switches.insert(id, toggle);
    layout->addWidget(toggle, 0, Qt::AlignTop);
    return row;
}

void SettingsModulesPage::refresh(std::optional<SettingsDefaultsKey>)
{
    const SettingsModel& settings = *m_context.settings;
    const FeatureModuleState modules = settings.featureModuleState();
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(modules.isEnabled(it.key()));
    for (auto it = m_dots.cbegin(); it != m_dots.cend(); ++it) {
        it.value()->state
            = modules.isEnabled(it.key()) ? StatusDotView::State::active : StatusDotView::State::inactive;
        // The assignment above only changes a member; update() asks Qt for the repaint.
        it.value()->update();
    }
    if (m_autoPaste) {
        m_autoPaste->setChecked(settings.autoPasteAfterClick());
        // With the module off the box is greyed but keeps showing the stored choice.
        m_autoPaste->setEnabled(modules.isEnabled(FeatureModuleID::clipboardHistory));
    }
}

} // namespace quorvel
