/*
 * Builds the page for the trigger keys and keeps it in step with the model. The single switches
 * write straight to their SettingsModel setters, while the modifier boxes together form one set
 * that storeModifiers collects and syncModifiers shows again. refresh reads the values back, and
 * since setChecked does not send clicked, this does not loop into another store. The chord lines
 * are fixed text and are not touched after the constructor.
 */
#include "app/settings/SettingsInvocationPage.h"

#include "app/settings/SettingsRows.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/triggers/ModifierDisplay.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {
namespace {

// Order of the boxes on screen, two to a line: Control and Option, then Command and Shift.
constexpr std::array<GlobalTriggerModifier, 4> checkboxOrder { GlobalTriggerModifier::control,
    GlobalTriggerModifier::option, GlobalTriggerModifier::command, GlobalTriggerModifier::shift };

} // namespace

SettingsInvocationPage::SettingsInvocationPage(const SettingsPageContext& context, QWidget* parent)
    : SettingsPageView(parent)
    , m_context(context)
{
    SettingsModel& settings = *m_context.settings;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(18);

    auto* modifiers = new QWidget;
    auto* modifierRows = new QVBoxLayout(modifiers);
    modifierRows->setContentsMargins(0, 0, 0, 0);
    modifierRows->setSpacing(6);
    QHBoxLayout* line = nullptr;
    for (const GlobalTriggerModifier modifier : checkboxOrder) {
        // Starts a line for the first box and again when the current one holds two, so four
        // modifiers make two lines.
        if (!line || line->count() == 2) {
            line = new QHBoxLayout;
            line->setSpacing(12);
            modifierRows->addLayout(line);
        }
        auto* box = new QCheckBox(ModifierDisplay::name(modifier));
        box->setObjectName(QStringLiteral("modifier-") + ModifierDisplay::name(modifier));
        connect(box, &QCheckBox::clicked, this, &SettingsInvocationPage::storeModifiers);
        line->addWidget(box);
        // The pair ties a box to its modifier, so storing and showing depend neither on
        // checkboxOrder nor on the box's text.
        m_modifiers.append({ modifier, box });
    }
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsDirectModifierTitle),
        L10n::tr(L10nKey::settingsDirectModifierDescription) + QLatin1Char('\n')
            + L10n::tr(L10nKey::settingsTriggerLayerNote),
        modifiers));

    auto* priority = new QWidget;
    auto* priorityLayout = new QHBoxLayout(priority);
    priorityLayout->setContentsMargins(0, 0, 0, 0);
    priorityLayout->setSpacing(8);
    // The box has no text because the label beside it changes with the state; the accessible name
    // gives screen readers something to read.
    m_priority = new QCheckBox;
    m_priority->setAccessibleName(L10n::tr(L10nKey::settingsPriorityHotkeyToggle));
    m_priorityState = SettingsRows::label(QString(), 12, QFont::Medium);
    m_priorityState->setObjectName(QStringLiteral("priorityHotkeyState"));
    // The colour is changed in a copy and set again, since palette() gives read-only access. Alpha
    // 140 of 255 is about 55 percent opaque.
    QPalette secondary = m_priorityState->palette();
    secondary.setColor(QPalette::WindowText, QColor(255, 255, 255, 140));
    m_priorityState->setPalette(secondary);
    priorityLayout->addWidget(m_priority);
    priorityLayout->addWidget(m_priorityState);
    connect(m_priority, &QCheckBox::clicked, &settings, &SettingsModel::setPriorityHotkeyResponse);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsPriorityHotkeyTitle),
        L10n::tr(L10nKey::settingsPriorityHotkeyDescription), priority));

    m_modifierTap = new QCheckBox(L10n::tr(L10nKey::settingsModifierTapToggle));
    connect(m_modifierTap, &QCheckBox::clicked, &settings, &SettingsModel::setModifierTapOpensPanel);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsModifierTapTitle),
        L10n::tr(L10nKey::settingsModifierTapDescription), m_modifierTap));
    m_spotlight = new QCheckBox(L10n::tr(L10nKey::settingsSpotlightHotkeyToggle));
    connect(m_spotlight, &QCheckBox::clicked, &settings, &SettingsModel::setSpotlightStylePanelHotkey);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsSpotlightHotkeyTitle),
        L10n::tr(L10nKey::settingsSpotlightHotkeyDescription), m_spotlight));

    auto* chords = new QWidget;
    auto* chordLines = new QVBoxLayout(chords);
    chordLines->setContentsMargins(0, 0, 0, 0);
    chordLines->setSpacing(6);
    for (const L10nKey chord : { L10nKey::settingsChordPanel, L10nKey::settingsChordScreenshot }) {
        QLabel* label = SettingsRows::note(L10n::tr(chord), 12, 440);
        QFont mono = label->font();
        mono.setFamily(QStringLiteral("monospace"));
        // The hint lets Qt look for another fixed-width font where no family of that name is
        // installed.
        mono.setStyleHint(QFont::Monospace);
        label->setFont(mono);
        // Short fixed lines: wrapping would only let the row guess their height wrong.
        label->setWordWrap(false);
        chordLines->addWidget(label);
    }
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsCurrentChordsTitle),
        L10n::tr(L10nKey::settingsCurrentChordsDescription), chords));
    page->addStretch(1);
}

// Reads all the boxes, not just the clicked one, because the model stores the set as a whole. With
// Control and Shift ticked, clearing Control stores a set holding Shift alone.
void SettingsInvocationPage::storeModifiers()
{
    GlobalTriggerModifierSet chosen;
    for (const auto& [modifier, box] : m_modifiers) {
        if (box->isChecked())
            chosen.insert(modifier);
    }
    m_context.settings->setGlobalTriggerModifier(chosen);
    // An empty choice is stored as Control without a change to report: show it anyway.
    syncModifiers();
}

// Shows the stored set, which need not equal what was just ticked: when Shift is the last box and
// is cleared, Control comes back ticked.
void SettingsInvocationPage::syncModifiers()
{
    const GlobalTriggerModifierSet stored = m_context.settings->globalTriggerModifier();
    for (const auto& [modifier, box] : m_modifiers)
        box->setChecked(stored.contains(modifier));
}

// Sets the box and the label from one read, so the two cannot disagree.
void SettingsInvocationPage::refreshPriorityState()
{
    const bool on = m_context.settings->priorityHotkeyResponse();
    m_priority->setChecked(on);
    // No X11 client can take a chord another one grabbed, whatever the session offers: on or
    // off, the label says where conflicts stay, in the secondary colour, promising nothing.
    m_priorityState->setText(
        L10n::tr(on ? L10nKey::settingsPriorityHotkeyStateOn : L10nKey::settingsPriorityHotkeyStateOff));
}

// The changed key is ignored: these few widgets are simply set again for any change.
void SettingsInvocationPage::refresh(std::optional<SettingsDefaultsKey>)
{
    const SettingsModel& settings = *m_context.settings;
    syncModifiers();
    refreshPriorityState();
    m_modifierTap->setChecked(settings.modifierTapOpensPanel());
    m_spotlight->setChecked(settings.spotlightStylePanelHotkey());
}

} // namespace quorvel
