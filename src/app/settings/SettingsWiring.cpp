/*
 * Joins the settings pages to the application's services in both directions. Pages ask through the
 * SettingsHost that makeContext() hands them, and those calls go on to the bindings wiring, the
 * platform or a fixed answer. What the pages request as signals is connected in window(), while
 * changes from outside arrive through connections made in the constructor and are dropped when no
 * window exists. window() is the one place a settings window is created, so a rebuilt one gets the
 * same connections. Both window pointers are QPointers and become null when their window is
 * destroyed.
 */
#include "app/settings/SettingsWiring.h"

#include "app/bindings/BindingsWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/DesktopPlatform.h"
#include "app/environment/ProductWebPages.h"
#include "app/panel/PanelWiring.h"
#include "app/settings/BindingsTransfer.h"
#include "app/settings/OnboardingWindow.h"
#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsWindow.h"
#include "app/views/HiddenWindowRelease.h"
#include "core/execution/URLOpening.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/settings/LaunchAtLoginToggle.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/XdgAutostartService.h"
#include "core/shell/DesktopCapabilities.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace quorvel {
namespace {

// Reads the list and the refused keys back from the wiring after the attempt, so the page receives
// what is now held, not an echo of what it sent, also when `error` is set.
SettingsBindingUpdate updateFrom(
    const BindingsWiring& bindings, const QString& error, const std::optional<QString>& backup)
{
    SettingsBindingUpdate update;
    update.error = error;
    update.bindings = bindings.bindings();
    update.unavailableGlobalKeys = bindings.unavailableGlobalTriggerKeys();
    update.backupPath = backup;
    return update;
}

} // namespace

SettingsWiring::SettingsWiring(
    AppServices& services, DesktopPlatform& desktopPlatform, BindingsWiring& bindings, PanelWiring& panel)
    : m_services(services)
    , m_desktopPlatform(desktopPlatform)
    , m_bindings(bindings)
    , m_transfer(std::make_unique<BindingsTransfer>(services, bindings))
{
    const QProcessEnvironment& environment = services.environment();
    // The fallback applies only when HOME is unset; a HOME set to an empty text is passed on as it
    // is.
    const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
    const QString executable = QCoreApplication::applicationFilePath();
    std::shared_ptr<URLOpening> opener = m_desktopPlatform.urlOpener();
    // The service is chosen once, here. The toggle below gets the same test as a callback, so it
    // can ask again later.
    if (LaunchAtLoginRuntime::contextIsValid(executable, home)) {
        m_launchAtLoginService = std::make_unique<XdgAutostartService>(
            AutostartEntry::Folders::fromEnvironment(home,
                environment.value(QStringLiteral("XDG_CONFIG_HOME")),
                environment.value(QStringLiteral("XDG_CONFIG_DIRS"))),
            executable, [opener](const QString& folder) { (void)opener->open(QUrl::fromLocalFile(folder)); });
    } else {
        m_launchAtLoginService = std::make_unique<UnavailableLaunchAtLoginService>();
    }
    // The toggle is given a reference to the service, so m_launchAtLoginService must stay declared
    // before it: members are destroyed in reverse order.
    m_launchAtLogin = std::make_unique<LaunchAtLoginToggle>(
        *m_launchAtLoginService,
        [executable, home] { return LaunchAtLoginRuntime::contextIsValid(executable, home); },
        [this](double seconds, std::function<void()> work) {
            // Fractions of a millisecond are cut off: 0.25 seconds becomes 250. With `this` as the
            // context, work still waiting is dropped once the wiring is gone.
            QTimer::singleShot(static_cast<int>(seconds * 1000), this, std::move(work));
        },
        [](const QString& line) { SystemLog::write("", line); });

    // The first callback only looks and may return null; the second creates the window if needed.
    services.router().registerWindow(
        QStringLiteral("openSettings"), [this]() -> QWidget* { return m_window; },
        [this](const auto&) { showSettings(); });
    // From the panel, settings open on the page that sets how the panel is summoned.
    connect(
        &panel, &PanelWiring::settingsRequested, this, [this] { showSettings(SettingsPage::invocation); });
    connect(&services, &AppServices::languageChanged, this, &SettingsWiring::rebuildForLanguageChange);
    // An import or an edit in the panel replaced the list the open Keys page edits.
    connect(&bindings, &BindingsWiring::bindingsChanged, this, [this] {
        if (m_window)
            m_window->refreshFromSettings(std::nullopt);
    });
    // The page an import was started from would otherwise keep its previous status.
    connect(m_transfer.get(), &BindingsTransfer::imported, this, [this](const QString& message) {
        if (m_window)
            m_window->showImported(message);
    });
}

// The windows are made without a parent, so nothing else here would delete them. They go first, in
// the destructor's body, because their context points to this host and to the toggle, which are
// still alive at this point. Deleting a null pointer does nothing.
SettingsWiring::~SettingsWiring()
{
    delete m_window;
    delete m_onboarding;
}

QList<ActionBinding> SettingsWiring::bindings() const
{
    return m_bindings.bindings();
}

QSet<QString> SettingsWiring::unavailableGlobalKeys() const
{
    return m_bindings.unavailableGlobalTriggerKeys();
}

SettingsBindingUpdate SettingsWiring::applyBindings(const QList<ActionBinding>& bindings)
{
    const BindingsWiring::EditedBindingsOutcome outcome = m_bindings.applyEditedBindings(bindings);
    // An edit has no backup path to report, unlike a reset.
    SettingsBindingUpdate update = updateFrom(m_bindings, outcome.error, std::nullopt);
    update.editedElsewhereCopy = outcome.editedElsewhereCopy;
    return update;
}

SettingsBindingUpdate SettingsWiring::resetBindings()
{
    const BindingsWiring::ReplacedBindingsOutcome outcome = m_bindings.restoreSeedBindings();
    return updateFrom(m_bindings, outcome.error, outcome.backupPath);
}

DesktopCapabilities SettingsWiring::desktopCapabilities() const
{
    // Probed on each call; no result is kept here.
    return m_desktopPlatform.desktopCapabilities().probe();
}

RecordingSaveFolder::DefaultPlace SettingsWiring::recordingDefaultPlace() const
{
    return RecordingSaveFolder::defaultPlace(
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
}

bool SettingsWiring::updaterAutoCheck() const
{
    // There is no updater, so its row is never shown to ask.
    return true;
}

SettingsPageContext SettingsWiring::makeContext()
{
    // SettingsHost is a private base, so `*this` converts to it only inside this class. The
    // context refers to members of this object and must not outlive it.
    return SettingsPageContext {
        .settings = &m_services.settings(),
        .host = *this,
        .launchAtLogin = m_launchAtLogin.get(),
        .hasUpdater = false,
    };
}

SettingsWindow& SettingsWiring::window()
{
    if (!m_window) {
        m_window = new SettingsWindow(makeContext());
        connect(m_window, &SettingsWindow::aboutRequested, this, &SettingsWiring::showAbout);
        connect(m_window, &SettingsWindow::supportRequested, this,
            [this] { ProductWebPages::open(m_desktopPlatform, ProductWebPages::support); });
        connect(m_window, &SettingsWindow::onboardingRequested, this, [this] { showOnboarding(); });
        connect(m_window, &SettingsWindow::revealBindingsRequested, this,
            [this] { (void)m_bindings.revealBindingsFile(); });
        connect(m_window, &SettingsWindow::exportBindingsRequested, this,
            [this] { m_transfer->exportBindings(m_window); });
        connect(m_window, &SettingsWindow::importBindingsRequested, this,
            [this] { m_transfer->importBindings(m_window); });
        HiddenWindowRelease::watch(m_window);
    }
    return *m_window;
}

void SettingsWiring::showSettings(std::optional<SettingsPage> page)
{
    window().show(page);
}

// A hidden window is only dropped, and the next request builds it in the new language. A visible
// one is replaced at once, on the same page, since the new window's constructor restores the
// stored page.
void SettingsWiring::rebuildForLanguageChange()
{
    if (m_window) {
        const bool visible = m_window->isVisible();
        const QRect frame = m_window->geometry();
        m_window->hide();
        // Deferred, so that code of the old window still on the stack can finish.
        m_window->deleteLater();
        // Cleared by hand because the QPointer stays set until the deferred deletion runs, and
        // window() would return the old window.
        m_window = nullptr;
        if (visible) {
            window().show();
            // Set after showing, so that it overrides the frame the constructor restored. Both
            // geometry() and setGeometry() leave out the title bar, so the place does not drift.
            m_window->setGeometry(frame);
        }
    }
    if (m_onboarding)
        m_onboarding->retranslate();
}

void SettingsWiring::showAbout()
{
    // The desktop's usual About box: the product's icon, name and version.
    auto* about = new QMessageBox(m_window);
    about->setObjectName(QStringLiteral("aboutOmbril"));
    // open() returns without waiting for the answer, so the box has to free itself when closed.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowTitle(L10n::tr(L10nKey::settingsSidebarAbout));
    about->setIconPixmap(QApplication::windowIcon().pixmap(64));
    about->setText(QStringLiteral("<b>Ombril</b>"));
    about->setInformativeText(QCoreApplication::applicationVersion());
    about->setStandardButtons(QMessageBox::Ok);
    // Qt's own button text stays English without its translations.
    about->button(QMessageBox::Ok)->setText(L10n::tr(L10nKey::commonOK));
    about->open();
}

// While a guide exists this does nothing, and a different `panel` is ignored. Completing the guide
// brings up the panel.
void SettingsWiring::showOnboarding(QWidget* panel)
{
    if (m_onboarding)
        return;
    m_onboarding = new OnboardingWindow(makeContext());
    connect(m_onboarding, &OnboardingWindow::completed, this, [this] { m_services.panel().showPanel(); });
    m_onboarding->showCentred(panel);
}

} // namespace quorvel
