// Reading a document for the editor near its size limit, in each kind of encoding: the time and
// memory must grow linearly with the file, whatever the encoding. Peak memory is the process's,
// so it tells of one case run alone (--benchmark_filter=Shift_JIS).
#include "core/markdown/MarkdownFileReader.h"

#include <QStringEncoder>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace quorvel;

namespace {

constexpr qsizetype fifteenMebibytes = 15 << 20;

const QString japanese
    = QStringLiteral("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
                     "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。\n");
const QString chinese
    = QStringLiteral("今天天气很好，我们去公园散步吧。这是一个用简体中文写的文件，下周继续完善编辑器。\n");
const QString french
    = QStringLiteral("Le garçon a mangé une crème brûlée à la française. Où est la forêt ?\n");

QByteArray repeatedTo(const QByteArray& unit, qsizetype size)
{
    return unit.repeated(size / unit.size());
}

QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

void read(benchmark::State& state, const QByteArray& bytes)
{
    if (!MarkdownFileReader::decode(bytes))
        state.SkipWithError("refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownFileReader::decode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_ReadFifteenMiB_Utf8(benchmark::State& state)
{
    read(state, repeatedTo(japanese.toUtf8(), fifteenMebibytes));
}
BENCHMARK(BM_ReadFifteenMiB_Utf8)->Unit(benchmark::kMillisecond);

// A bad byte in every kilobyte or so: still UTF-8, each bad byte kept.
void BM_ReadFifteenMiB_DamagedUtf8(benchmark::State& state)
{
    read(state, repeatedTo(japanese.toUtf8() + "\xff", fifteenMebibytes));
}
BENCHMARK(BM_ReadFifteenMiB_DamagedUtf8)->Unit(benchmark::kMillisecond);

void BM_ReadFifteenMiB_Shift_JIS(benchmark::State& state)
{
    read(state, repeatedTo(encoded("Shift_JIS", japanese), fifteenMebibytes));
}
BENCHMARK(BM_ReadFifteenMiB_Shift_JIS)->Unit(benchmark::kMillisecond);

void BM_ReadFifteenMiB_GBK(benchmark::State& state)
{
    read(state, repeatedTo(encoded("GBK", chinese), fifteenMebibytes));
}
BENCHMARK(BM_ReadFifteenMiB_GBK)->Unit(benchmark::kMillisecond);

void BM_ReadFifteenMiB_Windows1252(benchmark::State& state)
{
    read(state, repeatedTo(encoded("windows-1252", french), fifteenMebibytes));
}
BENCHMARK(BM_ReadFifteenMiB_Windows1252)->Unit(benchmark::kMillisecond);

} // namespace
