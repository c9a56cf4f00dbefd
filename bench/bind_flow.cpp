// The bind-a-key flow with a long pasted URL list: the draft from the typed text, and the name
// prompt that suggests a name made of every member.
#include "app/editor/AppGroupNamePrompt.h"
#include "core/editor/KeyGridBindingDraft.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// The index fills both places in the line, so no two lines are the same, and join leaves no line
// break at the end.
QString pastedLines(int count)
{
    QStringList lines;
    for (int index = 0; index < count; ++index)
        lines.append(QStringLiteral("host%1.example.org/path?q=%1").arg(index));
    return lines.join(u'\n');
}

// Times the whole path from text to group. The joined name contains every member, so it grows with
// the list too.
void linkGroupFromPastedText(benchmark::State& state)
{
    const QString text = pastedLines(int(state.range(0)));
    for (auto _ : state) {
        const QStringList urls = KeyGridBindingDraft::normalizedURLValues(text);
        const QStringList names = KeyGridBindingDraft::linkGroupDisplayNames(urls);
        benchmark::DoNotOptimize(KeyGridBindingDraft::linkGroup(urls, names.join(QStringLiteral(" + "))));
    }
}
BENCHMARK(linkGroupFromPastedText)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void namePromptWithEveryMemberSuggested(benchmark::State& state)
{
    const QStringList names = KeyGridBindingDraft::linkGroupDisplayNames(
        KeyGridBindingDraft::normalizedURLValues(pastedLines(int(state.range(0)))));
    QWidget window;
    for (auto _ : state) {
        AppGroupNamePrompt::present(&window, names, [](std::optional<QString>) {});
        // Turns the event loop until the prompt exists as a child of the window, so the code
        // doesn't depend on present making it at once.
        while (!window.findChild<AppGroupNamePrompt*>())
            QCoreApplication::processEvents();
        AppGroupNamePrompt* prompt = window.findChild<AppGroupNamePrompt*>();
        prompt->reject(); // deletes itself on the next turn
        // Runs the deletion now. A prompt left over would be found by the next iteration's search
        // in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(namePromptWithEveryMemberSuggested)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform is read when the application is constructed, so it must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
