/*
 * Shows the key bindings in a board, a key grid and a detail area, and sends edits of them to the
 * host. For a key edit, m_editor works out the new list and applyChange passes it to
 * applyBindingList, where the host saves it. The answer builds a fresh editor, from which the grid
 * and detail are redrawn, and the board is refreshed. If the host refuses, the page returns to the
 * host's own list and shows the error. Reveal, export and import leave as signals.
 */
#include "app/settings/SettingsKeysPage.h"

#include "app/editor/BindingEditorCoordinator.h"
#include "app/editor/KeyGridEditorView.h"
#include "app/panel/ActionIcon.h"
#include "app/settings/DoubleTapBoardView.h"
#include "app/settings/SettingsRows.h"
#include "app/views/ElidingLabel.h"
#include "app/views/SystemFont.h"
#include "app/views/TailCutLabel.h"
#include "core/foundation/ShownText.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/settings/SettingsModel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {
namespace {

constexpr int detailWidth = 560;

// Makes a push button that runs the action on a click. The context object bounds the connection:
// once it is destroyed, the action, which may capture it, is no longer called.
QPushButton* button(L10nKey title, QObject* context, std::function<void()> action)
{
    auto* button = new QPushButton(L10n::tr(title));
    QObject::connect(button, &QPushButton::clicked, context, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

} // namespace

SettingsKeysPage::SettingsKeysPage(
    const SettingsPageContext& context, BindingEditorCoordinator& coordinator, QWidget* parent)
    : SettingsPageView(parent)
    , m_context(context)
    , m_coordinator(coordinator)
    , m_editor(QList<ActionBinding>())
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(14);
    m_board = new DoubleTapBoardView(m_context, m_coordinator);
    // The board sends a complete list. It names no key and no message, so the new editor is given
    // nothing to select and a plain success stays silent.
    connect(m_board, &DoubleTapBoardView::applyBindingsRequested, this,
        [this](
            const QList<ActionBinding>& bindings) { applyBindingList(bindings, QString(), std::nullopt); });
    page->addWidget(m_board, 0, Qt::AlignHCenter);
    m_grid = new KeyGridEditorView;
    connect(m_grid, &KeyGridEditorView::keySelected, this, [this](const QString& key) { selectKey(key); });
    page->addWidget(m_grid, 0, Qt::AlignHCenter);
    m_detail = new QWidget;
    m_detail->setMinimumWidth(detailWidth);
    m_detailLayout = new QVBoxLayout(m_detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detailLayout->setSpacing(10);
    page->addWidget(m_detail, 0, Qt::AlignHCenter);
    // One line, as the panel's: a long message (a hand-edited file kept beside, by name) is cut
    // there and read whole in its tooltip.
    m_status = new TailCutLabel;
    m_status->setFont(systemFont(12, QFont::Normal));
    m_status->setMinimumWidth(540);
    m_status->setMaximumWidth(640);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setObjectName(QStringLiteral("keyStatusLabel"));
    page->addWidget(m_status, 0, Qt::AlignHCenter);
    QPushButton* restore = button(L10nKey::settingsRestoreSeedDefaults, this, [this] {
        QMessageBox* confirm
            = new QMessageBox(QMessageBox::Warning, L10n::tr(L10nKey::settingsRestoreConfirmTitle),
                L10n::tr(L10nKey::settingsRestoreConfirmTitle), QMessageBox::NoButton, window());
        confirm->setInformativeText(L10n::tr(L10nKey::settingsRestoreConfirmBody));
        QPushButton* proceed
            = confirm->addButton(L10n::tr(L10nKey::settingsRestoreConfirmAction), QMessageBox::AcceptRole);
        confirm->addButton(L10n::tr(L10nKey::commonCancel), QMessageBox::RejectRole);
        confirm->setAttribute(Qt::WA_DeleteOnClose);
        // The clicked button itself is compared, so Cancel and closing the box both leave the
        // bindings alone. The box deletes itself through the event loop after closing, so it still
        // exists here.
        connect(confirm, &QMessageBox::finished, this, [this, confirm, proceed] {
            if (confirm->clickedButton() == static_cast<QAbstractButton*>(proceed))
                resetToSeedBindings();
        });
        // Returns at once instead of waiting for the answer, which comes through finished.
        confirm->open();
    });
    page->addWidget(restore, 0, Qt::AlignHCenter);
    page->addWidget(SettingsRows::heading(L10n::tr(L10nKey::settingsKeysConfigFileTitle)));
    auto* files = new QHBoxLayout;
    files->setSpacing(10);
    files->addWidget(button(L10nKey::menuRevealBindings, this, [this] { emit revealBindingsRequested(); }));
    QPushButton* exporting
        = button(L10nKey::menuExportBindings, this, [this] { emit exportBindingsRequested(); });
    exporting->setObjectName(QStringLiteral("exportBindingsButton"));
    files->addWidget(exporting);
    QPushButton* importing
        = button(L10nKey::menuImportBindings, this, [this] { emit importBindingsRequested(); });
    importing->setObjectName(QStringLiteral("importBindingsButton"));
    files->addWidget(importing);
    files->addStretch(1);
    page->addLayout(files);
    page->addStretch(1);
    // Needs the grid, the detail layout and the board, so it comes last; until here m_editor holds
    // an empty list.
    reloadFromSource();
}

int SettingsKeysPage::contentWidth() const
{
    return m_grid->sizeHint().width();
}

// The editor gets the modifier and the module state as they are now and is not handed the model,
// so a change to either calls for a new editor.
KeyGridEditor SettingsKeysPage::makeEditor(
    const QList<ActionBinding>& bindings, const QSet<QString>& unavailable) const
{
    const SettingsModel& settings = *m_context.settings;
    return KeyGridEditor(
        bindings, settings.globalTriggerModifier(), unavailable, settings.featureModuleState());
}

// Replaces the editor with one built from the host's current answers, which also drops an edit
// that could not be saved. The selected key is copied out first, as it would be lost with the old
// editor, and then selected again.
void SettingsKeysPage::reloadFromSource()
{
    const std::optional<QString> selected = m_editor.selectedKey();
    m_editor = makeEditor(m_context.host.bindings(), m_context.host.unavailableGlobalKeys());
    if (selected)
        (void)m_editor.selectKey(*selected);
    m_grid->update(m_editor.rows(), m_editor.selectedKey());
    rebuildDetail();
    m_board->refresh();
}

// Two of the three settings are inputs of makeEditor. The modifier tap is not, but a reload
// refreshes the board as well.
void SettingsKeysPage::refresh(std::optional<SettingsDefaultsKey> changedKey)
{
    if (!changedKey || changedKey == SettingsDefaultsKey::modifierTapOpensPanel
        || changedKey == SettingsDefaultsKey::globalTriggerModifier
        || changedKey == SettingsDefaultsKey::disabledFeatureModules)
        reloadFromSource();
}

// Redraws the grid and detail before opening the type choice, so the page behind it already shows
// the key. If the editor gives no intent, the page stays as it was.
void SettingsKeysPage::selectKey(const QString& key)
{
    const std::optional<KeyGridEditorIntent> intent = m_editor.selectKey(key);
    if (!intent)
        return;
    m_grid->update(m_editor.rows(), m_editor.selectedKey());
    rebuildDetail();
    if (intent->isBindingFlow())
        presentTypeChoice(intent->key());
}

// The answer arrives through the callback, when the page may already be gone, hence the guarded
// pointer. A missing draft changes nothing.
void SettingsKeysPage::presentTypeChoice(const QString& key)
{
    QPointer<SettingsKeysPage> page(this);
    m_coordinator.presentTypeChoice(window(), key, m_context.settings->featureModuleState(),
        [page, key](std::optional<KeyGridBindingDraft> draft) {
            if (page && draft)
                page->bind(*draft, key);
        });
}

// The key is upper-cased for the message alone, "a" to "A"; the editor gets it unchanged.
void SettingsKeysPage::bind(const KeyGridBindingDraft& draft, const QString& key)
{
    applyChange(m_editor.bind(draft, key),
        L10n::tr(L10nKey::settingsBoundKeyFormat, key.toUpper(), ShownText::elided(draft.title)));
}

void SettingsKeysPage::removeSelectedKey()
{
    if (const std::optional<QString> key = m_editor.selectedKey())
        applyChange(
            m_editor.removeBinding(*key), L10n::tr(L10nKey::settingsRemovedKeyFormat, key->toUpper()));
}

// Takes the state the user just clicked. If the host refuses the list, the reload in
// applyBindingList makes a new check box from the stored binding, so a state that was not saved
// does not stay on screen.
void SettingsKeysPage::setSelectedKeyGlobalTrigger(bool on)
{
    if (const std::optional<QString> key = m_editor.selectedKey())
        applyChange(m_editor.setGlobalTrigger(on, *key),
            L10n::tr(on ? L10nKey::settingsGlobalTriggerEnabledFormat
                        : L10nKey::settingsGlobalTriggerDisabledFormat,
                key->toUpper()));
}

// No change from the editor means nothing to save, and the prepared success message is dropped
// with it.
void SettingsKeysPage::applyChange(
    const std::optional<KeyGridEditorChange>& change, const QString& successMessage)
{
    if (change)
        applyBindingList(change->bindings, change->affectedKey, successMessage);
}

// Saves a list and redraws the page from the host's answer. An empty affectedKey skips the
// selection, and a missing successMessage leaves the success unsaid.
void SettingsKeysPage::applyBindingList(const QList<ActionBinding>& bindings, const QString& affectedKey,
    const std::optional<QString>& successMessage)
{
    const SettingsBindingUpdate outcome = m_context.host.applyBindings(bindings);
    if (!outcome) {
        // The editor may already hold the refused edit, so it is replaced before the error is
        // shown.
        reloadFromSource();
        showStatus(outcome.error, true);
        return;
    }
    // Built from the list the host returned, not the one passed in, so the page follows the host's
    // result.
    m_editor = makeEditor(outcome.bindings, outcome.unavailableGlobalKeys);
    if (!affectedKey.isEmpty())
        (void)m_editor.selectKey(affectedKey);
    m_grid->update(m_editor.rows(), m_editor.selectedKey());
    rebuildDetail();
    m_board->refresh();
    // A hand edit replaced by this change is told even when the change itself goes unsaid.
    QStringList told;
    if (successMessage)
        told.append(*successMessage);
    if (outcome.editedElsewhereCopy)
        told.append(L10n::tr(
            L10nKey::bindingsEditedElsewhereKeptFormat, QFileInfo(*outcome.editedElsewhereCopy).fileName()));
    // Two messages are joined by a space; with none, the line keeps its earlier text.
    if (!told.isEmpty())
        showStatus(told.join(QLatin1Char(' ')), false);
}

// Takes the same steps as applyBindingList, but no key is selected afterwards, as the old
// selection belonged to the replaced list.
void SettingsKeysPage::resetToSeedBindings()
{
    const SettingsBindingUpdate outcome = m_context.host.resetBindings();
    if (!outcome) {
        reloadFromSource();
        showStatus(outcome.error, true);
        return;
    }
    m_editor = makeEditor(outcome.bindings, outcome.unavailableGlobalKeys);
    m_grid->update(m_editor.rows(), std::nullopt);
    rebuildDetail();
    m_board->refresh();
    showStatus(outcome.backupPath
            ? L10n::tr(L10nKey::settingsRestoredWithBackupFormat, QFileInfo(*outcome.backupPath).fileName())
            : L10n::tr(L10nKey::settingsRestoredPlain),
        false);
}

// The colour is set on each call, so the red of an earlier failure does not carry over to the next
// message.
void SettingsKeysPage::showStatus(const QString& text, bool failure)
{
    m_status->setText(text);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, failure ? QColor(255, 69, 58) : QColor(255, 255, 255, 140));
    m_status->setPalette(palette);
}

QWidget* SettingsKeysPage::makeDetailsHeader(const QString& key, const KeyGridBindingDetails& details) const
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    constexpr QSize iconSize(24, 24);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("keyDetailIcon"));
    icon->setFixedSize(iconSize);
    icon->setAlignment(Qt::AlignCenter);
    const QIcon image = ActionIcon::image(details.binding);
    // Device pixels per logical unit: at 2, the 24 by 24 icon is requested at 48 by 48 pixels and
    // stays sharp.
    const qreal ratio = devicePixelRatioF();
    // A symbol is a one-colour drawing: in the label colour it reads on the dark window.
    icon->setPixmap(ActionIcon::isTemplate(details.binding)
            ? ActionIcon::tintedPixmap(image, iconSize, ratio, palette().color(QPalette::WindowText))
            : image.pixmap(iconSize, ratio));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    const ResolvedAppLanguage language = L10n::current();
    // The width left beside the icon: 560 - 24 - 8 = 528.
    const int linesWidth = detailWidth - iconSize.width() - row->spacing();
    // A group's title lists its applications and can be any length: it ends in "…" at the
    // detail's width instead of pushing the page past the window's edge.
    auto* title = new ElidingLabel(
        key.toUpper() + QStringLiteral(" · ") + L10n::displayTitle(details.binding, language));
    title->setObjectName(QStringLiteral("keyDetailTitle"));
    title->setFont(systemFont(13, QFont::DemiBold));
    title->setMaximumWidth(linesWidth);
    lines->addWidget(title);
    lines->addWidget(SettingsRows::note(
        L10n::displaySubtitle(details.binding, language) + QStringLiteral(" · ") + details.chordPreview, 12,
        linesWidth));
    row->addLayout(lines, 1);
    return header;
}

// Empties the detail area and fills it for one of three states: a hint when no key is selected, an
// offer to bind a free key, or the header, notices and controls of a bound one. It reads m_editor,
// so the editor must be up to date before the call.
void SettingsKeysPage::rebuildDetail()
{
    while (QLayoutItem* item = m_detailLayout->takeAt(0)) {
        // Out of sight at once: it is deleted only when the event loop next turns.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // A click on Remove or on the global check box can lead here while that widget is
            // still sending its signal, so it has to live until the handler returns.
            widget->deleteLater();
        }
        delete item;
    }
    const std::optional<KeyGridEditorIntent>& intent = m_editor.selectedIntent();
    if (!intent) {
        QLabel* hint = SettingsRows::note(L10n::tr(L10nKey::settingsKeysSelectHint), 12, detailWidth);
        hint->setAlignment(Qt::AlignCenter);
        hint->setMinimumWidth(detailWidth);
        m_detailLayout->addWidget(hint, 0, Qt::AlignHCenter);
        return;
    }
    // A copy, because the button actions below run later, when the editor and its intent may have
    // been replaced.
    const QString key = intent->key();
    const KeyGridBindingDetails* details = intent->bindingDetails();
    if (!details) {
        m_detailLayout->addWidget(SettingsRows::label(
            L10n::tr(L10nKey::settingsKeyEmptyFormat, key.toUpper()), 13, QFont::DemiBold));
        m_detailLayout->addWidget(
            SettingsRows::note(L10n::tr(L10nKey::settingsKeyEmptyDescription), 12, detailWidth));
        m_detailLayout->addWidget(
            button(L10nKey::settingsBindAction, this, [this, key] { presentTypeChoice(key); }), 0,
            Qt::AlignLeft);
        return;
    }
    m_detailLayout->addWidget(makeDetailsHeader(key, *details));
    if (details->warning) {
        QLabel* warning = SettingsRows::note(*details->warning, 12, detailWidth);
        warning->setStyleSheet(QStringLiteral("color: rgb(255,159,10);"));
        m_detailLayout->addWidget(warning);
    }
    if (details->globalTriggerStatus.state == KeyGridGlobalTriggerStatus::State::unavailable) {
        QLabel* unavailable = SettingsRows::note(details->globalTriggerStatus.message, 12, detailWidth);
        unavailable->setStyleSheet(QStringLiteral("color: rgb(255,69,58);"));
        m_detailLayout->addWidget(unavailable);
    }
    // The row sits in a widget of its own because the clearing loop above hides and deletes the
    // widgets found directly in the layout. Buttons in a bare nested layout would stay behind on
    // the page.
    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(button(L10nKey::settingsRebind, this, [this, key] { presentTypeChoice(key); }));
    // Remove looks up the selected key at the click, while Rebind carries the key captured here.
    // The two agree because a change of selection rebuilds this area.
    row->addWidget(button(L10nKey::settingsRemove, this, [this] { removeSelectedKey(); }));
    auto* global = new QCheckBox(L10n::tr(L10nKey::settingsGlobalDirectTrigger));
    global->setChecked(details->binding.isGlobalTrigger());
    connect(global, &QCheckBox::clicked, this, &SettingsKeysPage::setSelectedKeyGlobalTrigger);
    row->addWidget(global);
    row->addStretch(1);
    m_detailLayout->addWidget(controls);
}

} // namespace quorvel
