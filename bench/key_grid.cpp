// The panel's key grid is built once and refreshed every time the panel opens: how long the
// refresh of all 36 tiles and one full paint take (at a device pixel ratio of 2).
#include "app/editor/KeyGridEditorView.h"
#include "app/editor/KeyTile.h"
#include "app/editor/KeyboardGridView.h"
#include "core/bindings/SeedBindings.h"
#include "core/editor/KeyGridEditor.h"

#include "OffscreenApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// Paints the whole grid, as the panel does when it is shown.
void paintRepeatedly(benchmark::State& state, QWidget& grid)
{
    // The grid is neither shown nor put in a layout, so it has to be given its size here.
    grid.resize(grid.sizeHint());
    // Twice the logical size in pixels; with the ratio set before the painter starts, the grid
    // still draws in logical coordinates and fills the image.
    QImage image(grid.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        // A fresh background each round keeps translucent edges from building up over the last
        // paint; the fill is part of the time.
        image.fill(Qt::black);
        QPainter painter(&image);
        // Leaving out DrawWindowBackground keeps the black fill as the background.
        grid.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

void buildPanelGrid(benchmark::State& state)
{
    // A QWidget cannot be created before the application object exists.
    ensureOffscreenApplication<QApplication>();
    for (auto _ : state) {
        // Destroying the grid at the end of each round is timed along with building it.
        KeyboardGridView grid([] { return false; });
        benchmark::DoNotOptimize(grid.tiles().size());
    }
}
BENCHMARK(buildPanelGrid)->Unit(benchmark::kMicrosecond);

void updatePanelGrid(benchmark::State& state)
{
    ensureOffscreenApplication<QApplication>();
    KeyboardGridView grid([] { return true; });
    const QList<ActionBinding> bindings = SeedBindings::seedBindings();
    // The same list goes in every round, so from the second on this is a refresh without changes.
    for (auto _ : state)
        grid.update(bindings);
}
BENCHMARK(updatePanelGrid)->Unit(benchmark::kMicrosecond);

void paintPanelGrid(benchmark::State& state)
{
    ensureOffscreenApplication<QApplication>();
    KeyboardGridView grid([] { return true; });
    grid.update(SeedBindings::seedBindings());
    paintRepeatedly(state, grid);
}
BENCHMARK(paintPanelGrid)->Unit(benchmark::kMicrosecond);

void paintSettingsGrid(benchmark::State& state)
{
    ensureOffscreenApplication<QApplication>();
    KeyGridEditorView grid;
    grid.update(KeyGridEditor(SeedBindings::seedBindings()).rows(), QStringLiteral("a"));
    paintRepeatedly(state, grid);
}
BENCHMARK(paintSettingsGrid)->Unit(benchmark::kMicrosecond);

void updateSettingsGrid(benchmark::State& state)
{
    ensureOffscreenApplication<QApplication>();
    KeyGridEditorView grid;
    const KeyGridEditor editor(SeedBindings::seedBindings());
    // rows() is called inside the loop, so preparing the rows counts as part of the refresh.
    for (auto _ : state)
        grid.update(editor.rows(), QStringLiteral("a"));
}
BENCHMARK(updateSettingsGrid)->Unit(benchmark::kMicrosecond);

} // namespace
