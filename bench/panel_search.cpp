// What the panel's search costs: building the application index once per catalogue load, the
// background scan of the application folders, and one keystroke on the main thread (bindings
// filter, unbound built-ins, application search and the row merge) over a large machine.
#include "core/actions/ActionBinding.h"
#include "core/panel/AppCatalog.h"
#include "core/panel/AppSearchIndex.h"
#include "core/panel/BuiltInSearchResults.h"
#include "core/panel/PanelResultRows.h"
#include "core/panel/PanelState.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using namespace quorvel;

const QStringList latinWords { "Sky", "Photo", "Studio", "Text", "Editor", "Terminal", "Music", "Player",
    "Office", "Writer", "Mail", "Chat", "Video", "Maps", "Notes", "Disk", "Usage", "System", "Monitor",
    "Settings", "Image", "Viewer", "Code", "Calc", "Draw", "Paint", "Audio", "Recorder", "Backup",
    "Archive" };
// Some of these characters have more than one reading, such as 行, 长, 重 and 乐, so an index by
// pronunciation has several spellings to deal with.
const QStringList chineseWords { "音乐", "播放器", "银行", "长城", "重庆", "地图", "文本", "编辑器", "终端",
    "邮件", "视频", "设置", "系统", "监视器", "图片", "查看器", "办公", "文档", "浏览器", "计算器", "录音机",
    "备份", "压缩", "行长" };

// A mixed machine: three Latin names in four, one Chinese; two to four words each.
QList<AppSearchIndex::Entry> syntheticApps(int count)
{
    // The fixed seed gives the same names on every run, so timings of different builds compare
    // like with like.
    QRandomGenerator random(42);
    QList<AppSearchIndex::Entry> apps;
    for (int i = 0; i < count; ++i) {
        const bool chinese = i % 4 == 3;
        const QStringList& words = chinese ? chineseWords : latinWords;
        QStringList name;
        for (int word = 0, total = 2 + int(random.bounded(3)); word < total; ++word)
            name.append(words.at(random.bounded(int(words.size()))));
        // The words hold no digits, so the number at the end makes each name unique even when the
        // same words are drawn twice. Latin words are joined by spaces, Chinese ones without.
        const QString joined = name.join(chinese ? QString() : QStringLiteral(" ")) + QString::number(i);
        apps.append({ joined, QStringLiteral("/usr/share/applications/app%1.desktop").arg(i) });
    }
    return apps;
}

// Uses no random numbers: everything follows from the position. Number 1 is titled "Photo 1" with
// the trigger "player" (word 7), number 2 "Studio 2" with "mail" (word 14 % 30... counted from 0).
QList<ActionBinding> syntheticBindings(int count)
{
    QList<ActionBinding> bindings;
    for (int i = 0; i < count; ++i) {
        ActionBinding binding;
        binding.id = QStringLiteral("binding-%1").arg(i);
        binding.title = latinWords.at(i % latinWords.size()) + QStringLiteral(" ") + QString::number(i);
        binding.subtitle = QStringLiteral("Application");
        // 7 shares no factor with the 30 words, so the triggers run through all of them before
        // repeating. Title and trigger use the same word only when the position is a multiple of
        // 5.
        binding.trigger = latinWords.at((i * 7) % latinWords.size()).toLower();
        binding.kind = i % 3 == 0 ? ActionBindingKind::url : ActionBindingKind::app;
        binding.target = QStringLiteral("/usr/share/applications/bound%1.desktop").arg(i);
        bindings.append(binding);
    }
    return bindings;
}

// The entries are made once, outside the loop; an iteration builds an index from them and destroys
// it. The item count turns the result into applications per second.
void indexBuild(benchmark::State& state)
{
    const QList<AppSearchIndex::Entry> apps = syntheticApps(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(AppSearchIndex(apps));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One keystroke as the panel handles it: 500 bindings, the unbound built-ins and the apps.
void keystroke(benchmark::State& state, const char16_t* query)
{
    // Index, bindings and panel are set up once, so an iteration pays only for the query. The
    // panel keeps its state between iterations and is given the same text again each time.
    const AppSearchIndex index(syntheticApps(int(state.range(0))));
    const QList<ActionBinding> bindings = syntheticBindings(500);
    PanelState panel(bindings, {}, {});
    const QString text = QString::fromUtf16(query);
    for (auto _ : state) {
        // The built-ins and the applications are looked up outside the panel and handed to
        // updateQuery(), so both must be ready before it runs. All three steps are timed together.
        const QList<ActionBinding> builtIns
            = BuiltInSearchResults::unboundSearchBindings(text, bindings, panel.featureModuleState);
        const QList<ActionBinding> apps = PanelResultRows::appSearchBindings(index.search(text, 30));
        panel.updateQuery(text, builtIns, apps, std::nullopt);
        benchmark::DoNotOptimize(panel.filteredBindings);
    }
}

// The application search by itself, with the same 30 as in keystroke(). For "yinyue" over 5000
// applications both run, and the difference is the cost of the bindings, built-ins and row merge.
void appSearchOnly(benchmark::State& state, const char16_t* query)
{
    const AppSearchIndex index(syntheticApps(int(state.range(0))));
    const QString text = QString::fromUtf16(query);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.search(text, 30));
}

// The background work of one catalogue load: scan, parse, sort and index .desktop files.
void catalogueLoad(benchmark::State& state)
{
    QTemporaryDir folder;
    const QList<AppSearchIndex::Entry> apps = syntheticApps(int(state.range(0)));
    for (qsizetype i = 0; i < apps.size(); ++i) {
        QFile file(folder.path() + QStringLiteral("/app%1.desktop").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the fixture");
        // Beside the plain keys, the entry has a name for another locale and an action group with
        // its own Name and Exec, which the parser has to keep apart from the application's own.
        file.write("[Desktop Entry]\nType=Application\nName=" + apps.at(i).name.toUtf8()
            + "\nName[de]=Anwendung\n"
              "Comment=An application of the benchmark\nExec=app"
            + QByteArray::number(i)
            + " %U\nIcon=app\n"
              "Categories=Utility;\nTerminal=false\n\n[Desktop Action new]\nName=New\nExec=app --new\n");
    }
    // Only the fixture folder is given, and the desktop and locale are fixed, so the applications
    // installed on the machine do not change the figures.
    const AppCatalog::Environment environment { { folder.path() }, { QStringLiteral("GNOME") },
        QStringLiteral("en_US") };
    for (auto _ : state) {
        const InstalledAppList installed = AppCatalog::installedApps(environment);
        // Turning the scan's result into index entries is part of the timed work.
        QList<AppSearchIndex::Entry> entries;
        for (const InstalledApp& app : installed)
            entries.append({ app.name, app.path });
        benchmark::DoNotOptimize(AppSearchIndex(entries));
    }
}

} // namespace

BENCHMARK(indexBuild)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(appSearchOnly, y, u"y")->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
// "yinyue" is the pinyin of 音乐, the first Chinese word above, and "yy" its initials.
BENCHMARK_CAPTURE(appSearchOnly, yinyue, u"yinyue")->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, e, u"e")->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, yy, u"yy")->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, yinyue, u"yinyue")->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, term, u"term")->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, twoWords, u"sky photo")->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, noHit, u"zzqx")->Arg(5000)->Unit(benchmark::kMicrosecond);
// With a fixed count the function need not be called again to find one, and each such call would
// write the 5000 files anew.
BENCHMARK(catalogueLoad)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);
