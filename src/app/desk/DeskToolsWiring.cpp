#include "app/desk/DeskToolsWiring.h"

#include "app/clipboard/ClipboardWiring.h"
#include "app/desk/CalculatorWindow.h"
#include "app/desk/CalendarWindow.h"
#include "app/desk/MarkdownWindow.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "core/actions/BuiltInActionID.h"
#include "core/execution/URLOpening.h"
#include "core/settings/SettingsModel.h"

#include <QTimer>

namespace quorvel {

DeskToolsWiring::DeskToolsWiring(AppServices& services, ClipboardWiring& clipboard)
    : m_services(services)
    , m_clipboard(clipboard)
{
    AppWindowRouter& router = services.router();
    router.registerWindow(
        BuiltInActionID::openCalculator, [this] { return static_cast<QWidget*>(m_calculator.get()); },
        [this](const std::optional<FocusReturnTarget>&) { showCalculator(); });
    router.registerWindow(
        BuiltInActionID::openCalendar, [this] { return static_cast<QWidget*>(m_calendar.get()); },
        [this](const std::optional<FocusReturnTarget>&) { showCalendar(); });
    router.registerWindow(
        BuiltInActionID::openMarkdown, [this] { return static_cast<QWidget*>(m_markdown.data()); },
        [this](const std::optional<FocusReturnTarget>&) { showMarkdown(); });
    m_languageChange = QObject::connect(
        &services, &AppServices::languageChanged, [this] { dropWindowsForLanguageChange(); });
}

DeskToolsWiring::~DeskToolsWiring()
{
    QObject::disconnect(m_languageChange);
    delete m_markdown.data();
}

void DeskToolsWiring::dropWindowsForLanguageChange()
{
    // The calculator keeps its window, and with it the tape: it changes its words in place.
    if (m_calculator)
        m_calculator->retranslate();
    if (m_calendar) {
        m_calendar->hide();
        m_calendar.reset();
    }
    if (!m_markdown)
        return;
    // Dropping an editor with unsaved text would lose it without a word.
    if (m_markdown->isDirty()) {
        m_markdown->retranslate();
        return;
    }
    MarkdownWindow* window = m_markdown.data();
    window->hide();
    window->deleteLater();
    m_markdown = nullptr;
}

MarkdownWindow* DeskToolsWiring::markdownWindow() const
{
    return m_markdown.data();
}

void DeskToolsWiring::showCalculator()
{
    if (!m_calculator)
        m_calculator
            = std::make_unique<CalculatorWindow>([this] { return m_clipboard.freshlyCopiedNumber(); });
    m_calculator->present();
}

void DeskToolsWiring::showCalendar()
{
    if (!m_calendar)
        m_calendar = std::make_unique<CalendarWindow>();
    m_calendar->present();
}

void DeskToolsWiring::showMarkdown()
{
    ensureMarkdownWindow().present();
}

MarkdownWindow& DeskToolsWiring::ensureMarkdownWindow()
{
    if (m_markdown)
        return *m_markdown;
    std::shared_ptr<URLOpening> opener = m_services.platform().urlOpener();
    auto* window = new MarkdownWindow(
        m_services.settings().preferenceStore(), [opener](const QUrl& url) { opener->open(url); },
        MarkdownPrompts::dialogs());
    // A clean close ends this window: the next request builds a fresh one.
    window->onCleanClose = [window] { window->deleteLater(); };
    m_markdown = window;
    return *window;
}

void DeskToolsWiring::settleBeforeQuit(std::function<void()> settled)
{
    if (!m_markdown || !m_markdown->isDirty()) {
        settled();
        return;
    }
    // Asked from the event loop, once the quit that called this has returned.
    const QPointer<MarkdownWindow> window = m_markdown;
    QTimer::singleShot(0, window, [window, settled = std::move(settled)] {
        if (window) {
            window->present();
            window->settleBeforeQuit();
        }
        settled();
    });
}

void DeskToolsWiring::openMarkdownFile(const QString& path)
{
    MarkdownWindow& window = ensureMarkdownWindow();
    window.openFile(path);
    window.present();
}

} // namespace quorvel
