#pragma once

#include <QMetaObject>

#include <memory>

namespace quorvel {

class DesktopPlatform;
class AppServices;
class CalculatorWindow;
class CalendarWindow;
class ClipboardWiring;
class MarkdownEditorClient;

// The desk tools: the calculator and calendar windows, made on first request and kept for the
// process, and the Markdown editor, which runs in its own process. Their built-ins toggle through
// the router; files given to the application open in the editor. A language change drops the
// calendar, to be rebuilt in the new language on its next request.
class DeskToolsWiring {
public:
    DeskToolsWiring(AppServices& services, DesktopPlatform& desktopPlatform, ClipboardWiring& clipboard);
    ~DeskToolsWiring();

    void showCalculator();
    void showCalendar();
    MarkdownEditorClient& markdown() const { return *m_markdown; }

    // Nothing until first requested.
    CalculatorWindow* calculatorWindow() const { return m_calculator.get(); }
    CalendarWindow* calendarWindow() const { return m_calendar.get(); }

private:
    void dropWindowsForLanguageChange();

    AppServices& m_services;
    ClipboardWiring& m_clipboard;
    std::unique_ptr<CalculatorWindow> m_calculator;
    std::unique_ptr<CalendarWindow> m_calendar;
    std::unique_ptr<MarkdownEditorClient> m_markdown;
    QMetaObject::Connection m_languageChange;
};

} // namespace quorvel
