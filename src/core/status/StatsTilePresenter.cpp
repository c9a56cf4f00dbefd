/*
 * Turns the latest sample, metrics, density and recording overlay into a tooltip and a
 * presentation key, and calls the surface's draw only when that key differs from the last one. The
 * public fields are plain inputs: setting them draws nothing until a render call follows. While
 * hidden nothing is rendered; show stores the surface and renders at once.
 */
#include "core/status/StatsTilePresenter.h"

#include "core/l10n/L10n.h"
#include "core/status/SystemStatsFormatter.h"

#include <cmath>

namespace quorvel {

void StatsTilePresenter::show(Surface surface)
{
    // The new surface is dropped while one is held; call hide first to replace it.
    if (m_surface)
        return;
    m_lastKey.reset();
    m_surface = std::move(surface);
    renderCurrentPresentation();
}

void StatsTilePresenter::hide()
{
    m_surface.reset();
    m_lastKey.reset();
}

QString StatsTilePresenter::detailLine() const
{
    if (!latestSnapshot)
        return placeholder.toString();
    QString line = SystemStatsFormatter::detailLine(*latestSnapshot, L10n::tr(L10nKey::statsMemoryLabel),
        L10n::tr(L10nKey::statsMetricDisk), L10n::tr(L10nKey::statsMetricBattery));
    // The function itself is tested before the call, since calling an empty std::function throws.
    if (latestSnapshot->codexWeekPercent && m_surface && m_surface->detailLineHoldsQuota
        && m_surface->detailLineHoldsQuota())
        line += QStringLiteral(" \u00B7 ") + L10n::tr(L10nKey::statsMetricCodex) + u' '
            + SystemStatsFormatter::percentLabel(*latestSnapshot->codexWeekPercent);
    return line;
}

bool StatsTilePresenter::renderCurrentPresentation()
{
    if (!m_surface)
        return false;
    const QList<StatsSegment> segments = latestSnapshot && latestMetrics
        ? SystemStatsFormatter::menuBarSegments(*latestSnapshot, *latestMetrics)
        : QList<StatsSegment>();
    // Set before the key comparison, because the tooltip can change while the picture does not.
    if (m_surface->setToolTip)
        m_surface->setToolTip(detailLine());
    StatsTilePresentationKey key;
    key.segments = latestDensity == StatsTileDensity::minimal ? QList<StatsSegment>() : segments;
    // Tests the full list, not key.segments: in the minimal density the key holds no segments, yet
    // with values present the image is drawn and not the placeholder.
    key.showsPlaceholder = segments.isEmpty() && !recordingOverlay;
    key.density = latestDensity;
    key.recordingOverlay = recordingOverlay;
    key.paletteName = m_surface->paletteName ? m_surface->paletteName() : QString();
    key.barHeight = std::round(m_surface->barHeight ? m_surface->barHeight() : 22.0);
    key.backingScale = m_surface->backingScale ? m_surface->backingScale() : 1.0;
    if (m_lastKey == key)
        return false;
    // Stored before draw runs, so a nested render with unchanged inputs stops at the comparison.
    m_lastKey = key;
    Content content = Content::placeholder;
    if (latestDensity == StatsTileDensity::minimal && recordingOverlay)
        content = Content::recordingTitle;
    else if (!key.showsPlaceholder)
        content = Content::image;
    if (m_surface->draw)
        m_surface->draw(content, key);
    return true;
}

bool StatsTilePresenter::renderIfPaletteChanged()
{
    if (!m_surface || !m_lastKey || !m_surface->paletteName
        || m_surface->paletteName() == m_lastKey->paletteName)
        return false;
    return renderCurrentPresentation();
}

std::optional<RecordingOverlay> StatsTilePresenter::overlayFor(
    RecordingState state, const std::optional<QString>& elapsedText)
{
    if ((state != RecordingState::recording && state != RecordingState::paused) || !elapsedText)
        return std::nullopt;
    return RecordingOverlay { *elapsedText, state == RecordingState::paused };
}

} // namespace quorvel
