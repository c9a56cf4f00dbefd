/*
 * Runs the guide as one fixed frame whose middle part is replaced at each step. showStep throws
 * the old page away, has makeStep build the new one from the settings and the host, and updates
 * the indicator and buttons to match. Controls on a page write to the settings model on click and
 * read it again for what they show, so leaving a page loses nothing. Text that must survive a
 * rebuild, such as the outcome of binding a key, is held in members. Only getStarted, reached from
 * the last step, records completion and then closes the window.
 */
#include "app/settings/OnboardingWindow.h"

#include "app/editor/BindingEditorCoordinator.h"
#include "app/settings/OnboardingKeyGridView.h"
#include "app/settings/SettingsRows.h"
#include "app/views/WindowPlacement.h"
#include "core/editor/KeyGridEditor.h"
#include "core/l10n/L10n.h"
#include "core/settings/LaunchExperiencePolicy.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/StatsMetric.h"
#include "core/triggers/ModifierDisplay.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace quorvel {
namespace {

// The window is 560 wide with margins of 16 on each side, which leaves 560 - 16 - 16 = 528 for a
// page.
constexpr int pageWidth = 528;
// Order of the boxes on the page only; previewText lists the modifiers in
// GlobalTriggerModifiers::displayOrder instead.
constexpr std::array<GlobalTriggerModifier, 4> checkboxOrder { GlobalTriggerModifier::control,
    GlobalTriggerModifier::option, GlobalTriggerModifier::command, GlobalTriggerModifier::shift };
// The boxes are laid out in this order, four to a row, and the chosen metrics are also stored in
// this order.
constexpr std::array<std::pair<StatsMetric, L10nKey>, 7> metricBoxes { {
    { StatsMetric::cpu, L10nKey::statsMetricCPU },
    { StatsMetric::memory, L10nKey::statsMetricMemory },
    { StatsMetric::network, L10nKey::statsMetricNetwork },
    { StatsMetric::codex, L10nKey::statsMetricCodex },
    { StatsMetric::gpu, L10nKey::statsMetricGPU },
    { StatsMetric::disk, L10nKey::statsMetricDisk },
    { StatsMetric::battery, L10nKey::statsMetricBattery },
} };

QLabel* hint(L10nKey key)
{
    return SettingsRows::note(L10n::tr(key), 11, pageWidth);
}

QLabel* title(L10nKey key)
{
    return SettingsRows::label(L10n::tr(key), 15, QFont::DemiBold);
}

// A step's page with its title on top; the page is the layout's widget.
QVBoxLayout* titledPage(L10nKey titleKey)
{
    // The page has no parent yet; showStep gives it one by adding it to the content layout.
    // Callers get the page back through the layout's parentWidget, which works because the layout
    // is installed on it here.
    auto* page = new QWidget;
    page->setFixedWidth(pageWidth);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(title(titleKey));
    return layout;
}

} // namespace

// Builds the parts that stay for the whole guide: the indicator, the content area and the two
// buttons. The settings model and the host reached through the context must outlive the window,
// since its pages keep using them.
OnboardingWindow::OnboardingWindow(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_coordinator(std::make_unique<BindingEditorCoordinator>())
{
    setObjectName(QStringLiteral("onboardingWindow"));
    // The window must be created with new, and a plain pointer to it is invalid some time after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L10n::tr(L10nKey::onboardingWelcomeTitle));
    setFixedSize(560, 520);
    // A guide never completed starts with the status tile on, unless the user chose otherwise.
    if (!m_context.settings->preferenceStore().contains(
            QLatin1StringView(LaunchExperiencePolicy::onboardingVersionDefaultsKey)))
        m_context.settings->seedOnboardingStatusTileDefaultsIfUnset();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 16);
    layout->setSpacing(8);
    m_indicator = SettingsRows::note(QString(), 11, pageWidth);
    m_indicator->setObjectName(QStringLiteral("onboardingStepIndicator"));
    m_indicator->setAlignment(Qt::AlignRight);
    layout->addWidget(m_indicator);
    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the content all spare height, which keeps the buttons at the bottom
    // whatever the page's size.
    layout->addWidget(m_content, 1);
    auto* buttons = new QHBoxLayout;
    m_back = new QPushButton;
    m_next = new QPushButton;
    m_next->setObjectName(QStringLiteral("onboardingNext"));
    m_next->setDefault(true);
    m_next->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(133,130,232); color: white; padding: 4px 14px; border-radius: 6px; }"));
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &OnboardingWindow::back);
    connect(m_next, &QPushButton::clicked, this, &OnboardingWindow::next);
    // Comes last because showStep writes to the indicator, both buttons and the content layout
    // created above.
    showStep(Step::welcome);
}

// Defined here, where BindingEditorCoordinator is a complete type; the header only declares it,
// and the unique_ptr needs the full type to delete it.
OnboardingWindow::~OnboardingWindow() = default;

// Without a window to go over, or when that window has no native handle yet, the guide is shown as
// an ordinary window.
void OnboardingWindow::showCentred(QWidget* over)
{
    if (over && over->windowHandle()) {
        // In the window manager's top layer with the panel, and its transient, kept above it.
        setWindowFlag(Qt::WindowStaysOnTopHint);
        // Asking for the id makes Qt create the native window; before that windowHandle() returns
        // null. The flag is set earlier because changing window flags hides the widget and may
        // replace its native window.
        winId();
        windowHandle()->setTransientParent(over->windowHandle());
    }
    WindowPlacement::centreOnWorkScreen(*this);
    WindowPlacement::showInFront(*this);
}

// Rebuilds the page even when the step is the current one, which is how retranslate and editKey
// refresh it. The old page and its controls are deleted at once, so pointers to them must not be
// used after this call.
void OnboardingWindow::showStep(Step step)
{
    m_step = step;
    // takeAt returns null once the layout is empty, which ends the loop. The stretch item has no
    // widget, and deleting the null pointer does nothing.
    while (QLayoutItem* item = m_contentLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The layout hands the new page to m_content as its parent, so the page is also freed if the
    // window goes away.
    m_contentLayout->addWidget(makeStep(step));
    m_contentLayout->addStretch(1);
    // Steps count from 0 and the display from 1: Step::keys has the value 2 and is shown as step 3
    // of 7.
    m_indicator->setText(
        L10n::tr(L10nKey::onboardingStepIndicatorFormat, static_cast<int>(step) + 1, stepCount));
    m_back->setText(L10n::tr(L10nKey::onboardingBack));
    m_back->setEnabled(step != Step::welcome);
    m_next->setText(L10n::tr(step == Step::welcome ? L10nKey::onboardingBegin
            : step == Step::done                   ? L10nKey::onboardingGetStarted
                                                   : L10nKey::onboardingNext));
}

// Relies on the enumerators being consecutive with done as the last: welcome (0) leads to
// invocation (1), and done finishes the guide instead of stepping past the end.
void OnboardingWindow::next()
{
    if (m_step == Step::done) {
        getStarted();
        return;
    }
    showStep(static_cast<Step>(static_cast<int>(m_step) + 1));
}

// The check keeps the value from going below the first enumerator; on the welcome step the call
// does nothing.
void OnboardingWindow::back()
{
    if (m_step != Step::welcome)
        showStep(static_cast<Step>(static_cast<int>(m_step) - 1));
}

// Takes ownership of the items through the page's layout and stacks them in the given order, with
// equal stretches above and below.
QWidget* OnboardingWindow::centred(const QList<QWidget*>& items)
{
    auto* page = new QWidget;
    // The fixed height gives the two stretches room to share. With only its natural height the
    // page would sit at the top, because showStep puts a stretch under it.
    page->setFixedSize(pageWidth, 380);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    for (QWidget* item : items) {
        // Null for anything but a label, which selects the alignment used below: labels fill the
        // width and centre their text, other widgets are centred as a whole.
        auto* label = qobject_cast<QLabel*>(item);
        if (label)
            label->setAlignment(Qt::AlignHCenter);
        // A block of its own (a column of lines) keeps its inner alignment and goes in the middle.
        layout->addWidget(item, 0, label ? Qt::Alignment() : Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return page;
}

// Adds a row with the label on the left and a box on the right. The store function runs with the
// new state on a user's click.
QCheckBox* OnboardingWindow::settingSwitch(
    QVBoxLayout* page, L10nKey label, bool on, std::function<void(bool)> store)
{
    auto* row = new QHBoxLayout;
    row->addWidget(SettingsRows::label(L10n::tr(label), 13));
    row->addStretch(1);
    auto* toggle = new QCheckBox;
    // The box has no text of its own, since the label is a separate widget, so assistive tools
    // need the name set here.
    toggle->setAccessibleName(L10n::tr(label));
    toggle->setChecked(on);
    // Uses clicked rather than toggled, so setChecked from code never writes the setting back.
    connect(toggle, &QCheckBox::clicked, this, std::move(store));
    row->addWidget(toggle);
    page->addLayout(row);
    return toggle;
}

QWidget* OnboardingWindow::makeStep(Step step)
{
    switch (step) {
    case Step::welcome: {
        QLabel* wedge = SettingsRows::label(QStringLiteral("▼"), 44);
        wedge->setStyleSheet(QStringLiteral("color: rgb(133,130,232);"));
        QLabel* heading = SettingsRows::label(L10n::tr(L10nKey::onboardingWelcomeTitle), 20, QFont::Bold);
        QLabel* tagline = SettingsRows::note(L10n::tr(L10nKey::onboardingWelcomeTagline), 13, pageWidth);
        tagline->setStyleSheet(QStringLiteral("color: white;"));
        return centred({ wedge, heading, tagline,
            SettingsRows::note(L10n::tr(L10nKey::onboardingWelcomePrivacy), 12, pageWidth),
            hint(L10nKey::onboardingWelcomeHint) });
    }
    case Step::invocation:
        return makeInvocation();
    case Step::keys:
        return makeKeys();
    case Step::capture:
        return makeCapture();
    case Step::status:
        return makeStatus();
    case Step::permissions:
        return makePermissions();
    case Step::done: {
        QList<QWidget*> items { SettingsRows::label(
            L10n::tr(L10nKey::onboardingDoneTitle), 20, QFont::Bold) };
        // The lines are wrapped in a plain widget because centred takes widgets and would centre
        // the text of each bare label. This way the column goes in the middle while its lines stay
        // aligned on the left.
        auto* entries = new QWidget;
        entries->setObjectName(QStringLiteral("onboardingDoneEntries"));
        auto* column = new QVBoxLayout(entries);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (const L10nKey entry : { L10nKey::onboardingDoneEntryTap, L10nKey::onboardingDoneEntryCapture,
                 L10nKey::onboardingDoneEntryClipboard })
            column->addWidget(
                SettingsRows::label(QStringLiteral("· ") + L10n::tr(entry), 13), 0, Qt::AlignLeft);
        items.append(entries);
        items.append(hint(L10nKey::onboardingDoneAdvanced));
        return centred(items);
    }
    }
    // Reached only by a value outside the enumerators; the caller still gets a widget to add to
    // its layout.
    return new QWidget;
}

// Describes the stored settings rather than the boxes on the page, so it must be called after a
// change has been written. Modifier names are joined with a slash and put into the tap or the
// direct format, then the Spotlight part follows after a dot if that setting is on. With no
// modifier set, the format receives an empty string.
QString OnboardingWindow::previewText() const
{
    const SettingsModel& settings = *m_context.settings;
    QStringList names;
    for (const GlobalTriggerModifier modifier : GlobalTriggerModifiers::displayOrder) {
        if (settings.globalTriggerModifier().contains(modifier))
            names.append(ModifierDisplay::name(modifier));
    }
    const QString joined = names.join(QStringLiteral(" / "));
    QStringList segments { L10n::tr(settings.modifierTapOpensPanel() ? L10nKey::onboardingPreviewTapFormat
                                                                     : L10nKey::onboardingPreviewDirectFormat,
        joined) };
    if (settings.spotlightStylePanelHotkey())
        segments.append(L10n::tr(L10nKey::onboardingPreviewSpotlightSuffix));
    return segments.join(QStringLiteral(" · "));
}

QWidget* OnboardingWindow::makeInvocation()
{
    // The handlers below capture this reference, which binds them to the model itself and not to a
    // local variable that ends with this method.
    SettingsModel& settings = *m_context.settings;
    QVBoxLayout* layout = titledPage(L10nKey::onboardingInvocationTitle);
    QWidget* page = layout->parentWidget();
    layout->addWidget(SettingsRows::label(L10n::tr(L10nKey::onboardingTriggerKeysLabel), 13));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(16);
    // Created before its place in the layout because the handlers need the pointer. The text given
    // here is replaced by refreshPreview before the page is returned.
    QLabel* preview = hint(L10nKey::onboardingTryNowHint);
    auto refreshPreview = [this, preview] { preview->setText(previewText()); };
    QList<QPair<GlobalTriggerModifier, QCheckBox*>> modifiers;
    for (const GlobalTriggerModifier modifier : checkboxOrder) {
        auto* box = new QCheckBox(ModifierDisplay::name(modifier));
        box->setChecked(settings.globalTriggerModifier().contains(modifier));
        boxes->addWidget(box);
        modifiers.append({ modifier, box });
    }
    // A second loop is needed: each handler copies the list, so connecting while it was still
    // being filled would leave the earlier boxes with an incomplete copy.
    for (const auto& [modifier, box] : modifiers) {
        connect(box, &QCheckBox::clicked, this, [&settings, modifiers, refreshPreview] {
            // The set is collected from all the boxes, not just the clicked one, because the
            // setting is stored as a whole.
            GlobalTriggerModifierSet chosen;
            for (const auto& [each, eachBox] : modifiers) {
                if (eachBox->isChecked())
                    chosen.insert(each);
            }
            settings.setGlobalTriggerModifier(chosen);
            // Reads the set back so that the boxes show what the model holds, even if that differs
            // from what was passed in. setChecked does not emit clicked, so this does not call the
            // handler again.
            for (const auto& [each, eachBox] : modifiers)
                eachBox->setChecked(settings.globalTriggerModifier().contains(each));
            refreshPreview();
        });
    }
    boxes->addStretch(1);
    layout->addLayout(boxes);
    settingSwitch(layout, L10nKey::onboardingModifierTapLabel, settings.modifierTapOpensPanel(),
        [&settings, refreshPreview](bool on) {
            settings.setModifierTapOpensPanel(on);
            refreshPreview();
        });
    settingSwitch(layout, L10nKey::onboardingSpotlightLabel, settings.spotlightStylePanelHotkey(),
        [&settings, refreshPreview](bool on) {
            settings.setSpotlightStylePanelHotkey(on);
            refreshPreview();
        });
    layout->addWidget(hint(L10nKey::onboardingSpotlightNote));
    preview->setObjectName(QStringLiteral("onboardingPreview"));
    layout->addWidget(preview);
    refreshPreview();
    layout->addWidget(hint(L10nKey::onboardingTryNowHint));
    return page;
}

// Shows the bindings as the host has them when the page is built; after a change, editKey builds
// the page anew instead of updating the grid.
QWidget* OnboardingWindow::makeKeys()
{
    QVBoxLayout* layout = titledPage(L10nKey::onboardingKeysTitle);
    QWidget* page = layout->parentWidget();
    layout->addWidget(SettingsRows::note(L10n::tr(L10nKey::onboardingKeysBody), 12, pageWidth));
    auto* grid = new OnboardingKeyGridView;
    grid->setObjectName(QStringLiteral("onboardingKeyGrid"));
    grid->setFixedSize(grid->sizeHint());
    grid->update(m_context.host.bindings());
    connect(grid, &OnboardingKeyGridView::keySelected, this, [this](const QString& key) { editKey(key); });
    layout->addWidget(grid, 0, Qt::AlignHCenter);
    layout->addWidget(hint(L10nKey::onboardingKeysDefaultHint));
    // The label goes away with the page, while its text and failure flag live in the window. The
    // last outcome is therefore still shown after going to another step and back.
    m_keyStatus = SettingsRows::note(m_keyStatusText, 11, pageWidth);
    if (m_keyStatusFailed)
        m_keyStatus->setStyleSheet(QStringLiteral("color: rgb(255,69,58);"));
    layout->addWidget(m_keyStatus);
    return page;
}

// Asks what to bind to the key, then applies the answer through the host. The answer arrives in a
// callback, and the guide may have been closed and deleted by then, hence the guarded pointer.
void OnboardingWindow::editKey(const QString& key)
{
    QPointer<OnboardingWindow> guide(this);
    m_coordinator->presentTypeChoice(this, key, m_context.settings->featureModuleState(),
        [guide, key](std::optional<KeyGridBindingDraft> draft) {
            // No draft means nothing was chosen; bindings and status text stay as they were.
            if (!guide || !draft)
                return;
            const SettingsModel& settings = *guide->m_context.settings;
            // The editor is made when the answer arrives, so it works on the bindings in effect at
            // that moment rather than those from when the question was asked.
            const KeyGridEditor editor(guide->m_context.host.bindings(), settings.globalTriggerModifier(), {},
                settings.featureModuleState());
            const std::optional<KeyGridEditorChange> change = editor.bind(*draft, key);
            if (!change)
                return;
            // The outcome converts to true when its error text is empty. On success the status
            // names the key in upper case, so "a" reads "A", with the draft's title; otherwise it
            // holds the error and turns red.
            const SettingsBindingUpdate outcome = guide->m_context.host.applyBindings(change->bindings);
            guide->m_keyStatusFailed = !outcome;
            guide->m_keyStatusText = outcome
                ? L10n::tr(L10nKey::settingsBoundKeyFormat, key.toUpper(), draft->title)
                : outcome.error;
            // Rebuilds the keys page so that the grid and the status line both show the result.
            guide->showStep(Step::keys);
        });
}

// These switches write the same two settings as the capture page of the settings window, so a
// choice made here shows there too.
QWidget* OnboardingWindow::makeCapture()
{
    SettingsModel& settings = *m_context.settings;
    QVBoxLayout* layout = titledPage(L10nKey::onboardingCaptureTitle);
    QWidget* page = layout->parentWidget();
    settingSwitch(layout, L10nKey::onboardingCaptureSoundLabel, settings.captureSoundEnabled(),
        [&settings](bool on) { settings.setCaptureSoundEnabled(on); });
    settingSwitch(layout, L10nKey::onboardingInstantCaptureLabel, settings.instantCapture(),
        [&settings](bool on) { settings.setInstantCapture(on); });
    layout->addWidget(hint(L10nKey::onboardingInstantCaptureNote));
    layout->addWidget(hint(L10nKey::onboardingCaptureHint));
    return page;
}

QWidget* OnboardingWindow::makeStatus()
{
    SettingsModel& settings = *m_context.settings;
    QVBoxLayout* layout = titledPage(L10nKey::onboardingStatusTitle);
    QWidget* page = layout->parentWidget();
    // Shared because syncBoxes is copied into the tile switch's handler before any box exists. All
    // copies see the boxes added later, which a list captured by value would miss.
    const auto shared = std::make_shared<QList<QPair<StatsMetric, QCheckBox*>>>();
    const auto syncBoxes = [&settings, shared] {
        const QStringList metrics = settings.statsMenuBarMetrics();
        for (const auto& [metric, box] : *shared) {
            box->setChecked(metrics.contains(storedName(metric)));
            // With the tile off the boxes are greyed but keep their ticks, so turning it on again
            // brings back the same choice.
            box->setEnabled(settings.statsMenuBarTile());
        }
    };
    settingSwitch(layout, L10nKey::onboardingStatusTileLabel, settings.statsMenuBarTile(),
        [&settings, syncBoxes](bool on) {
            settings.setStatsMenuBarTile(on);
            syncBoxes();
        });
    layout->addWidget(SettingsRows::label(L10n::tr(L10nKey::onboardingStatusMetricsLabel), 13));
    QHBoxLayout* row = nullptr;
    for (const auto& [metric, name] : metricBoxes) {
        // Starts a new row at the first metric and whenever the current one holds four; seven
        // metrics give rows of four and three.
        if (!row || row->count() == 4) {
            row = new QHBoxLayout;
            row->setSpacing(18);
            layout->addLayout(row);
        }
        auto* box = new QCheckBox(L10n::tr(name));
        shared->append({ metric, box });
        row->addWidget(box);
        // Writes the whole list anew in box order: ticking gpu while cpu and disk are on stores
        // cpu, gpu, disk.
        connect(box, &QCheckBox::clicked, this, [&settings, shared, syncBoxes] {
            QStringList chosen;
            for (const auto& [each, eachBox] : *shared) {
                if (eachBox->isChecked())
                    chosen.append(storedName(each));
            }
            settings.setStatsMenuBarMetrics(chosen);
            syncBoxes();
        });
    }
    // Sets the first state of the boxes, which are created unticked and enabled.
    syncBoxes();
    layout->addWidget(hint(L10nKey::onboardingStatusDefaultHint));
    layout->addWidget(hint(L10nKey::onboardingStatusCodexHint));
    return page;
}

QWidget* OnboardingWindow::makePermissions()
{
    QVBoxLayout* layout = titledPage(L10nKey::onboardingPermissionsTitle);
    QWidget* page = layout->parentWidget();
    layout->addWidget(SettingsRows::note(L10n::tr(L10nKey::onboardingPermissionsTier0), 12, pageWidth));
    // Read once when the page is built; a permission granted later shows only after the step is
    // built again.
    const DesktopCapabilities found = m_context.host.desktopCapabilities();
    // Adds its line at the end of the layout, so the order of the calls is the order on the page.
    // The symbol differs as well as the colour, so the state can be told without seeing colour.
    const auto status = [layout](bool granted, L10nKey yes, L10nKey no) {
        QLabel* text = SettingsRows::label(
            (granted ? QStringLiteral("● ") : QStringLiteral("▲ ")) + L10n::tr(granted ? yes : no), 13,
            QFont::Medium);
        text->setStyleSheet(
            granted ? QStringLiteral("color: rgb(48,209,88);") : QStringLiteral("color: rgb(255,159,10);"));
        layout->addWidget(text);
    };
    layout->addWidget(SettingsRows::note(L10n::tr(L10nKey::onboardingPermissionsScreenWhy), 12, pageWidth));
    status(found.screenRecording(), L10nKey::settingsPermissionsScreenGranted,
        L10nKey::settingsPermissionsScreenNotGranted);
    layout->addWidget(
        SettingsRows::note(L10n::tr(L10nKey::onboardingPermissionsAccessibilityWhy), 12, pageWidth));
    status(found.accessibility(), L10nKey::settingsPermissionsAccessibilityGranted,
        L10nKey::settingsPermissionsAccessibilityNotGranted);
    layout->addWidget(hint(L10nKey::onboardingPermissionsWhenRevoke));
    layout->addWidget(hint(L10nKey::onboardingPermissionsSkipHint));
    return page;
}

// The flag makes completion happen once, even if the button or Return triggers it again before the
// closed window has been deleted.
void OnboardingWindow::getStarted()
{
    if (m_didComplete)
        return;
    m_didComplete = true;
    SettingsModel& settings = *m_context.settings;
    // From now on the key exists in the store, so a guide opened later skips the seeding in the
    // constructor.
    settings.preferenceStore().setInteger(
        QLatin1StringView(LaunchExperiencePolicy::onboardingVersionDefaultsKey),
        LaunchExperiencePolicy::currentOnboardingVersion);
    // Both conditions count: with codex ticked but the tile off, the quota module is turned off.
    const bool wantsQuota
        = settings.statsMenuBarTile() && settings.statsMenuBarMetrics().contains(QStringLiteral("codex"));
    settings.setFeatureModuleState(
        settings.featureModuleState().setting(FeatureModuleID::quotaMonitor, wantsQuota));
    // Sent before closing, because closing schedules the window's deletion.
    emit completed();
    close();
}

// Receives keys that the focused child did not handle. Escape closes without recording completion;
// Return and the keypad's Enter go on as the next button does, which on the last step finishes the
// guide.
void OnboardingWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        next();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quorvel
