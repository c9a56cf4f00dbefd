#pragma once

#include "core/shell/UnsavedDocuments.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

namespace quorvel {

class AppServices;
class CalculatorWindow;
class CalendarWindow;
class ClipboardWiring;
class MarkdownWindow;

// The desk tools: the calculator and calendar windows, made on first request and kept for the
// process, and the Markdown editor, made on request and dropped when it closes clean. Their
// built-ins toggle through the router; files given to the application open in the editor. A
// language change drops the calendar and a clean editor, to be rebuilt in the new language on
// their next request; an editor holding unsaved text stays open and takes the new language. A
// quit asks the editor about its unsaved text.
class DeskToolsWiring : public UnsavedDocuments {
public:
    DeskToolsWiring(AppServices& services, ClipboardWiring& clipboard);
    ~DeskToolsWiring() override;

    void showCalculator();
    void showCalendar();
    void showMarkdown();
    // Opens a file in the editor, asking first about unsaved changes; a file that cannot be read
    // as text is refused with an alert.
    void openMarkdownFile(const QString& path);

    // Nothing until first requested (and, for the editor, after a clean close).
    CalculatorWindow* calculatorWindow() const { return m_calculator.get(); }
    CalendarWindow* calendarWindow() const { return m_calendar.get(); }
    MarkdownWindow* markdownWindow() const;

    void settleBeforeQuit(std::function<void()> settled) override;

private:
    MarkdownWindow& ensureMarkdownWindow();
    void dropWindowsForLanguageChange();

    AppServices& m_services;
    ClipboardWiring& m_clipboard;
    std::unique_ptr<CalculatorWindow> m_calculator;
    std::unique_ptr<CalendarWindow> m_calendar;
    QPointer<MarkdownWindow> m_markdown;
    QMetaObject::Connection m_languageChange;
};

} // namespace quorvel
