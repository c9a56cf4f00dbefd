// What a clipboard transform costs on a large clipboard (1 MiB of text), and what the executor
// adds to a run: at once on the main thread, and handed to its queue and back.
#include "core/execution/ActionExecutor.h"
#include "core/execution/ActionRegistry.h"
#include "core/execution/ClipboardTextTransforms.h"
#include "core/execution/SensitiveTextRedactor.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace {

using namespace quorvel;

// Counts bytes, while QString sizes count UTF-16 units of two bytes, so the code below halves it:
// 1 MiB is 524,288 units.
constexpr qsizetype oneMiB = 1024 * 1024;

QString repeatedTo(const QString& unit, qsizetype bytes)
{
    // The division rounds down, so one extra copy makes sure there is enough to cut from: a unit
    // of size 3 for 16 bytes gives 16 / 6 + 1 = 3 copies, 9 units, cut to 8. An empty unit would
    // divide by zero.
    return unit.repeated(bytes / (unit.size() * 2) + 1).left(bytes / 2); // UTF-16: two bytes a unit
}

const QString& mixedText()
{
    // Static, because the benchmark library may call a benchmark function several times while it
    // settles on an iteration count; the text is built on the first call alone.
    static const QString text = repeatedTo(
        QStringLiteral(
            "  Meeting notes\t for Zoë: mail jane.doe@example.com or call +1 (555) 123-4567.\r\n"
            "token = abc123  and the password: hunter2 stay here; 中文段落也在这里，直到结束。\n\n\n"),
        oneMiB);
    return text;
}

const QString& encodedText()
{
    static const QString text = ClipboardTextTransforms::urlEncoded(mixedText()).left(oneMiB / 2);
    return text;
}

const QString& jsonText()
{
    static const QString text = [] {
        QString json = QStringLiteral("[");
        // The text is not cut to size, as half an entry would no longer be JSON; it ends at or
        // slightly above 1 MiB. One arg call fills all three %1, so entry 7 gets the size 7.5.
        for (int index = 0; json.size() < oneMiB / 2; ++index)
            json += QStringLiteral(
                R"({"name": "item %1", "path": "/usr/share/item/%1", "tags": ["a", "b"], "size": %1.5, "ok": true},)")
                        .arg(index);
        // The last entry leaves a comma, which JSON does not allow before the closing bracket.
        json.chop(1);
        json += u']';
        return json;
    }();
    return text;
}

void transform(benchmark::State& state, QString (*function)(const QString&), const QString& (*input)())
{
    // Fetched ahead of the loop, so building the text on first use is not timed.
    const QString& text = input();
    for (auto _ : state)
        benchmark::DoNotOptimize(function(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}

BENCHMARK_CAPTURE(transform, clean, ClipboardTextTransforms::cleanText, mixedText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, redact, SensitiveTextRedactor::redact, mixedText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, uppercase, ClipboardTextTransforms::uppercased, mixedText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, lowercase, ClipboardTextTransforms::lowercased, mixedText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, titleCase, ClipboardTextTransforms::titleCased, mixedText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, sortLines, ClipboardTextTransforms::sortedLines, mixedText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, urlEncode, ClipboardTextTransforms::urlEncoded, mixedText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, urlDecode, ClipboardTextTransforms::urlDecoded, encodedText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, prettyJSON, ClipboardTextTransforms::prettyPrintedJSON, jsonText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transform, minifyJSON, ClipboardTextTransforms::minifiedJSON, jsonText)
    ->Unit(benchmark::kMillisecond);

// Reports success without opening anything, which keeps the desktop out of the timings.
class CountingOpener final : public URLOpening {
public:
    bool open(const QUrl&) override { return true; }
};

class SilentClipboard final : public ClipboardAccessing {
public:
    std::optional<QString> readString() override { return QStringLiteral("x"); }
    bool writeString(const QString&) override { return true; }
    // Not empty, so an image action has bytes to pass on; InstantRecognizer ignores them.
    std::optional<QByteArray> readImageData() override { return QByteArray("img"); }
};

class InstantRecognizer final : public TextRecognizing {
public:
    QString recognizeText(const QByteArray&) override { return QStringLiteral("text"); }
};

ActionRegistry benchRegistry()
{
    ActionRegistry registry(std::make_shared<CountingOpener>(), std::make_shared<SilentClipboard>());
    registry.recognizer = std::make_shared<InstantRecognizer>();
    return registry;
}

ActionBinding builtInBinding(const QString& kind, const QString& target)
{
    ActionBinding binding;
    binding.id = QStringLiteral("bench");
    binding.title = QStringLiteral("Bench");
    // Any kind other than "url" becomes a built-in action, the null string from executorQueued
    // included.
    binding.kind = kind == u"url" ? ActionBindingKind::url : ActionBindingKind::builtInAction;
    binding.target = target;
    return binding;
}

// The baseline for executorAtOnce: both run the same binding on an equal registry, so the
// difference is what the executor adds.
void registryAlone(benchmark::State& state)
{
    const ActionRegistry registry = benchRegistry();
    const ActionBinding binding
        = builtInBinding(QStringLiteral("url"), QStringLiteral("https://example.com/"));
    for (auto _ : state)
        benchmark::DoNotOptimize(registry.execute(binding));
}
BENCHMARK(registryAlone)->Unit(benchmark::kMicrosecond);

void executorAtOnce(benchmark::State& state)
{
    ActionExecutor executor(benchRegistry());
    const ActionBinding binding
        = builtInBinding(QStringLiteral("url"), QStringLiteral("https://example.com/"));
    for (auto _ : state)
        executor.execute(binding, nullptr,
            [](const ActionOutcome& outcome) { benchmark::DoNotOptimize(outcome.succeeded()); });
}
BENCHMARK(executorAtOnce)->Unit(benchmark::kMicrosecond);

// A long-running built-in over an instant service: the cost is the job, the hand-over to a worker
// and the delivery back through the event loop.
void executorQueued(benchmark::State& state)
{
    // QCoreApplication refers to argc and argv for as long as it lives, so they must last as long.
    // All are static since a process may hold only one application and this function can run more
    // than once.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    ActionExecutor executor(benchRegistry());
    const ActionBinding binding = builtInBinding(QString(), QStringLiteral("ocrClipboardImage"));
    QEventLoop loop;
    for (auto _ : state) {
        // The outcome has to arrive through the event loop: quit has no effect on a loop that is
        // not running yet, so a callback made inside execute would leave exec waiting for good.
        executor.execute(binding, nullptr, [&](const ActionOutcome&) { loop.quit(); });
        loop.exec();
    }
}
BENCHMARK(executorQueued)->Unit(benchmark::kMicrosecond);

} // namespace
