// Load + validate + save of a large bindings file, in process.
#include "core/bindings/BindingStore.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// Starts with the seed bindings and adds folders, each with its own id, until there are exactly
// `count`. If the seeds already reach that number, nothing is added.
QList<ActionBinding> manyBindings(int count)
{
    QList<ActionBinding> bindings = BindingStore::mergingMissingSeedBindings(BindingStore::seedBindings());
    for (int i = 0; bindings.size() < count; ++i) {
        ActionBinding binding;
        binding.id = QStringLiteral("folder-%1").arg(i);
        binding.title = QStringLiteral("Project folder %1").arg(i);
        binding.subtitle = QStringLiteral("~/work/projects/%1").arg(i);
        binding.trigger = QStringLiteral("project folder work %1").arg(i);
        binding.kind = ActionBindingKind::folder;
        binding.target = QStringLiteral("~/work/projects/%1").arg(i);
        bindings.append(binding);
    }
    return bindings;
}

// The file is written once before timing starts. Each iteration then saves the list it has just
// loaded, so the next one reads the same bindings.
void LoadValidateSave(benchmark::State& state)
{
    // Declared before the store, so the directory outlives it and is removed last.
    QTemporaryDir dir;
    const BindingStore store(dir.path());
    store.saveBindings(manyBindings(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const QList<ActionBinding> loaded = store.loadBindings();
        BindingStore::validateBindings(loaded);
        store.saveBindings(loaded);
    }
}
BENCHMARK(LoadValidateSave)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The file exists before the first call, so this times loading, not creating.
void LoadOrCreateUnchanged(benchmark::State& state)
{
    QTemporaryDir dir;
    const BindingStore store(dir.path());
    store.saveBindings(manyBindings(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.loadOrCreateBindings());
}
BENCHMARK(LoadOrCreateUnchanged)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
