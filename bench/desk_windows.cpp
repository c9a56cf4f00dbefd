// The desk tools as the user meets them, windows included: a calculator keystroke from the text
// change to the board updated and repainted, a calendar month switch from the click to the grid
// repainted (into years not read before as well), and the Markdown preview of a 100 KB document
// from the render request to the page loaded. The Markdown figures need a display with the
// browser engine (bench/in-x11-session.sh); the others run offscreen as well.
#include "app/desk/CalculatorWindow.h"
#include "app/desk/CalendarWindow.h"
#include "app/markdown/MarkdownPreview.h"
#include "app/markdown/MarkdownWindow.h"
#include "app/markdown/WebEngineStartup.h"
#include "core/settings/PreferenceStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <benchmark/benchmark.h>

#include <functional>

using namespace quorvel;

namespace {

void BM_CalculatorKeystroke(benchmark::State& state)
{
    CalculatorWindow calculator({});
    calculator.show();
    const QString lines[] = { QStringLiteral("(12.5+7.5)*3/4-2^3"), QStringLiteral("(12.5+7.5)*3/4-2^") };
    int next = 0;
    for (auto _ : state) {
        calculator.input().setText(lines[next ^= 1]);
        calculator.repaint();
    }
}
BENCHMARK(BM_CalculatorKeystroke)->Unit(benchmark::kMicrosecond);

void BM_CalendarMonthSwitch(benchmark::State& state)
{
    CalendarWindow calendar;
    calendar.show();
    // Far strides reach years whose almanac was not read yet.
    const int stride = static_cast<int>(state.range(0));
    int direction = 1;
    int shifted = 0;
    for (auto _ : state) {
        calendar.shiftMonth(stride * direction);
        calendar.repaint();
        shifted += stride * direction;
        if (std::abs(shifted) > 1800)
            direction = -direction;
    }
}
BENCHMARK(BM_CalendarMonthSwitch)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);

QString hundredKilobytes()
{
    const QString section = QStringLiteral(
        "## Meeting notes\n\nWe went through the **open issues** and agreed on the _next steps_. Costs grow as "
        "$O(n \\log n)$ and $\\frac{a}{b}$ here.\n\n- Update the changelog\n- Check `the build`\n\n"
        "$$\\sum_{i=1}^{n} i = \\frac{n(n+1)}{2}$$\n\n");
    QString document;
    while (document.size() < 100 * 1024)
        document += section;
    return document;
}

// The editor's preview needs the browser engine on a real display.
bool hasDisplay(benchmark::State& state)
{
    if (QGuiApplication::platformName() != u"offscreen")
        return true;
    state.SkipWithError("needs a display");
    return false;
}

// Runs `change` and serves events until the preview shows the page it asked for.
void untilPreviewShown(MarkdownWindow& window, const std::function<void()>& change)
{
    bool shown = false;
    const auto connection = QObject::connect(&window, &MarkdownWindow::previewShown, [&] { shown = true; });
    change();
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    QObject::disconnect(connection);
}

// A whole 100 KB document given to the editor (the text field filled, render on the worker, the
// page loaded or updated in place) to the page shown; the frame drawn after it is not included.
void BM_MarkdownPreview100KB(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    PreferenceStore defaults;
    MarkdownWindow window(defaults, {}, MarkdownPrompts {});
    window.present();
    const QString documents[] = { hundredKilobytes(), hundredKilobytes() + QStringLiteral("x") };
    int next = 0;
    for (auto _ : state)
        untilPreviewShown(window, [&] { window.load(documents[next ^= 1], QString()); });
}
BENCHMARK(BM_MarkdownPreview100KB)->Unit(benchmark::kMillisecond)->Iterations(20);

// A 100 KB document opened in a fresh editor: the page loaded whole, every formula laid out.
void BM_MarkdownOpen100KB(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    PreferenceStore defaults;
    const QString document = hundredKilobytes();
    for (auto _ : state) {
        state.PauseTiming();
        MarkdownWindow window(defaults, {}, MarkdownPrompts {});
        window.present();
        untilPreviewShown(window, [&] { window.load(QString(), QString()); });
        state.ResumeTiming();
        untilPreviewShown(window, [&] { window.load(document, QString()); });
    }
}
BENCHMARK(BM_MarkdownOpen100KB)->Unit(benchmark::kMillisecond)->Iterations(5);

// An edit of a 100 KB document as the user makes one: from the debounce firing (render on the
// worker, the changed blocks into the page on screen) to the page updated; the frame drawn after
// it is not included.
void BM_MarkdownEditPreview100KB(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    PreferenceStore defaults;
    MarkdownWindow window(defaults, {}, MarkdownPrompts {});
    window.present();
    untilPreviewShown(window, [&] { window.load(hundredKilobytes(), QString()); });
    // Typing in the middle of the document.
    QTextCursor cursor = window.editor().textCursor();
    cursor.setPosition(int(window.editor().document()->characterCount() / 2));
    window.editor().setTextCursor(cursor);
    for (auto _ : state) {
        state.PauseTiming();
        window.editor().insertPlainText(QStringLiteral("x"));
        state.ResumeTiming();
        untilPreviewShown(window, [&] { window.renderPreviewNow(); });
    }
}
BENCHMARK(BM_MarkdownEditPreview100KB)->Unit(benchmark::kMillisecond)->Iterations(50);

// A keystroke's main-thread cost in a 100 KB document: the edit and the debounce restarted.
void BM_MarkdownKeystroke100KB(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    PreferenceStore defaults;
    MarkdownWindow window(defaults, {}, MarkdownPrompts {});
    window.present();
    window.load(hundredKilobytes(), QString());
    for (auto _ : state) {
        window.editor().insertPlainText(QStringLiteral("x"));
        window.editor().repaint();
    }
}
BENCHMARK(BM_MarkdownKeystroke100KB)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    WebEngineStartup::prepare();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
