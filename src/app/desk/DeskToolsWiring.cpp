#include "app/desk/DeskToolsWiring.h"

#include "app/clipboard/ClipboardWiring.h"
#include "app/desk/CalculatorWindow.h"
#include "app/desk/CalendarWindow.h"
#include "app/desk/MarkdownEditorClient.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/views/HiddenWindowRelease.h"
#include "core/actions/BuiltInActionID.h"

#include <QApplication>

namespace quorvel {

DeskToolsWiring::DeskToolsWiring(
    AppServices& services, DesktopPlatform& desktopPlatform, ClipboardWiring& clipboard)
    : m_services(services)
    , m_clipboard(clipboard)
    , m_markdown(std::make_unique<MarkdownEditorClient>(services, desktopPlatform))
{
    AppWindowRouter& router = services.router();
    router.registerWindow(
        BuiltInActionID::openCalculator, [this] { return static_cast<QWidget*>(m_calculator.get()); },
        [this](const std::optional<FocusReturnTarget>&) { showCalculator(); });
    router.registerWindow(
        BuiltInActionID::openCalendar, [this] { return static_cast<QWidget*>(m_calendar.get()); },
        [this](const std::optional<FocusReturnTarget>&) { showCalendar(); });
    // The editor's window lives in its own process, which applies the toggle rules to it. Without
    // a widget application (the bootstrap check, process tests) it is never started.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        router.registerAction(BuiltInActionID::openMarkdown,
            [this](const std::optional<FocusReturnTarget>& target) { m_markdown->toggle(target); });
    m_languageChange = QObject::connect(
        &services, &AppServices::languageChanged, [this] { dropWindowsForLanguageChange(); });
}

DeskToolsWiring::~DeskToolsWiring()
{
    QObject::disconnect(m_languageChange);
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
}

void DeskToolsWiring::showCalculator()
{
    if (!m_calculator) {
        m_calculator
            = std::make_unique<CalculatorWindow>([this] { return m_clipboard.freshlyCopiedNumber(); });
        HiddenWindowRelease::watch(m_calculator.get());
    }
    m_calculator->present();
}

void DeskToolsWiring::showCalendar()
{
    if (!m_calendar) {
        m_calendar = std::make_unique<CalendarWindow>();
        HiddenWindowRelease::watch(m_calendar.get());
    }
    m_calendar->present();
}

} // namespace quorvel
