/*
 * Checks when a status tile redraws and what its tool tip says. The presenter holds the latest
 * values as public fields; changing one does nothing until a render call, which updates the tool
 * tip and draws only if the visible result differs from the last one drawn. A recording surface
 * stands in for the tray, so each test changes a field, renders, and looks at the drawings and
 * text received.
 */
#include "core/status/StatsTilePresenter.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A tray that records what it was asked to show.
struct RecordingSurface {
    QString toolTip;
    QList<StatsTilePresenter::Content> drawings;
    QString palette = QStringLiteral("light");
    // When set, the presenter adds the quota to the tool tip; when clear, it leaves it out.
    bool holdsQuota = false;

    // The callbacks capture this object by address, so it has to stay in place and alive while a
    // presenter may still call them. Palette and quota flag are read at each call, which lets a
    // test change them after show().
    StatsTilePresenter::Surface surface()
    {
        return { [this](const QString& text) { toolTip = text; },
            [this](StatsTilePresenter::Content content, const StatsTilePresentationKey&) {
                drawings.append(content);
            },
            [this] { return palette; }, [] { return 22.0; }, [] { return 1.0; },
            [this] { return holdsQuota; } };
    }
};

// Memory stays at 0.5, so between two of these snapshots only the CPU figure can cause a redraw.
SystemStatsSnapshot cpuAt(double fraction)
{
    SystemStatsSnapshot snapshot;
    snapshot.cpu = fraction;
    snapshot.memory = 0.5;
    return snapshot;
}

} // namespace

TEST(StatsTilePresenter, DrawsOnlyWhenWhatItShowsChanges)
{
    using Content = StatsTilePresenter::Content;
    struct Step {
        const char* what;
        std::function<void(StatsTilePresenter&, RecordingSurface&)> change;
        bool draws;
        std::optional<Content> content;
    };
    // The steps build on one another and their order matters: each one starts from the state the
    // previous ones left. 0.421 and 0.424 both read 42%, so only 0.43 changes the label. In
    // minimal density even a jump to 90% draws nothing, while a recording still does.
    const QList<Step> steps {
        { "a first sample", [](auto& tile, auto&) { tile.latestSnapshot = cpuAt(0.421); }, true,
            Content::image },
        { "the same label (42%)", [](auto& tile, auto&) { tile.latestSnapshot = cpuAt(0.424); }, false, {} },
        { "a new label", [](auto& tile, auto&) { tile.latestSnapshot = cpuAt(0.43); }, true, Content::image },
        { "the compact density", [](auto& tile, auto&) { tile.latestDensity = StatsTileDensity::compact; },
            true, Content::image },
        { "minimal", [](auto& tile, auto&) { tile.latestDensity = StatsTileDensity::minimal; }, true,
            Content::image },
        { "a new value in minimal", [](auto& tile, auto&) { tile.latestSnapshot = cpuAt(0.9); }, false, {} },
        { "a recording in minimal",
            [](auto& tile, auto&) {
                tile.recordingOverlay = RecordingOverlay { QStringLiteral("0:01"), false };
            },
            true, Content::recordingTitle },
        { "another palette", [](auto& tile, auto& tray) { tray.palette = QStringLiteral("dark"); }, true,
            Content::recordingTitle },
        { "no metrics, no recording",
            [](auto& tile, auto&) {
                tile.recordingOverlay.reset();
                tile.latestMetrics = QList<StatsMetric>();
            },
            true, Content::placeholder },
    };
    StatsTilePresenter tile;
    tile.latestMetrics = QList<StatsMetric> { StatsMetric::cpu, StatsMetric::memory };
    RecordingSurface tray;
    tile.show(tray.surface());
    ASSERT_EQ(tray.drawings, QList<Content>({ Content::placeholder })); // no sample yet
    EXPECT_EQ(tray.toolTip, "…");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Emptied before each step, so the checks below see only what this step drew.
        tray.drawings.clear();
        step.change(tile, tray);
        EXPECT_EQ(tile.renderCurrentPresentation(), step.draws);
        // For a step that draws nothing the list is empty and value(0) yields a default Content,
        // which is compared with placeholder. The size check below is what tells no drawing from a
        // drawn placeholder.
        EXPECT_EQ(tray.drawings.value(0), step.content.value_or(Content::placeholder));
        EXPECT_EQ(tray.drawings.size(), step.draws ? 1 : 0);
    }
    EXPECT_NE(tray.toolTip, "…"); // the detail line, kept current even when nothing is drawn
}

TEST(StatsTilePresenter, ShowsOnceDrawsAgainAfterAHideAndDrawsNothingHidden)
{
    StatsTilePresenter tile;
    RecordingSurface tray;
    // Before show() there is no surface to draw on, so rendering reports false.
    EXPECT_FALSE(tile.renderCurrentPresentation());
    tile.show(tray.surface());
    tile.show(tray.surface());
    // The second show() finds the same presentation and adds no drawing.
    EXPECT_EQ(tray.drawings.size(), 1);
    tile.hide();
    EXPECT_FALSE(tile.renderCurrentPresentation());
    tile.show(tray.surface());
    EXPECT_EQ(tray.drawings.size(), 2); // unchanged values, but the key was forgotten
    // The palette is still the one used by the last drawing, so the check alone causes no redraw.
    EXPECT_FALSE(tile.renderIfPaletteChanged());
    tray.palette = QStringLiteral("dark");
    EXPECT_TRUE(tile.renderIfPaletteChanged());
}

TEST(StatsTilePresenter, ARecordingShowsOnlyWhileItRunsWithATime)
{
    using State = StatsTilePresenter::RecordingState;
    // The second field of the overlay tells whether the recording is paused.
    EXPECT_EQ(StatsTilePresenter::overlayFor(State::recording, QStringLiteral("1:02")),
        RecordingOverlay({ QStringLiteral("1:02"), false }));
    EXPECT_EQ(StatsTilePresenter::overlayFor(State::paused, QStringLiteral("1:02")),
        RecordingOverlay({ QStringLiteral("1:02"), true }));
    // A time alone is not enough: finalizing and idle give no overlay even with one, and a running
    // recording gives none without one.
    EXPECT_FALSE(StatsTilePresenter::overlayFor(State::finalizing, QStringLiteral("1:02")));
    EXPECT_FALSE(StatsTilePresenter::overlayFor(State::recording, std::nullopt));
    EXPECT_FALSE(StatsTilePresenter::overlayFor(State::idle, QStringLiteral("0:00")));
}

TEST(StatsTilePresenter, TheDetailLineCarriesTheQuotaOnlyWhileThePictureShowsNoFigures)
{
    StatsTilePresenter tile;
    RecordingSurface tray;
    SystemStatsSnapshot snapshot = cpuAt(0.42);
    tile.latestSnapshot = snapshot;
    tile.show(tray.surface());
    EXPECT_EQ(tray.toolTip, QStringLiteral("CPU 42% · RAM 50% · ↓0K ↑0K")) << "no quota known";

    snapshot.codexWeekPercent = 0.58;
    tile.latestSnapshot = snapshot;
    // The result is not checked here, since the tool tip is rewritten on each render whether or
    // not a drawing follows.
    tile.renderCurrentPresentation();
    EXPECT_EQ(tray.toolTip, QStringLiteral("CPU 42% · RAM 50% · ↓0K ↑0K")) << "the picture shows it";
    tray.holdsQuota = true;
    // No field of the presenter changed since the last render; the new text comes only from asking
    // the surface again.
    tile.renderCurrentPresentation();
    EXPECT_EQ(tray.toolTip, QStringLiteral("CPU 42% · RAM 50% · ↓0K ↑0K · Codex quota 58%"));
    EXPECT_EQ(tile.detailLine(), tray.toolTip);
}
