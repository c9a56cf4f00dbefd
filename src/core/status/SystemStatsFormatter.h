#pragma once

#include "core/settings/StatsMetric.h"
#include "core/status/StatsSegment.h"
#include "core/status/SystemStatsSnapshot.h"

#include <QList>
#include <QString>

namespace quorvel::SystemStatsFormatter {

// Fixed-width texts are padded in front with U+2007 FIGURE SPACE to three characters, so one
// column never changes width in a monospaced-digit font.
QString percentLabel(double fraction);
QString percentLabelFixed(double fraction);
QString batteryLabel(double fraction, bool charging);
QString throughputLabel(double bytesPerSecond);
QString throughputCompactValue(double bytesPerSecond);
QString throughputCompactValueFixed(double bytesPerSecond);
QString compactThroughput(double bytesPerSecond, const QString& prefix);

// The battery symbol for a charge level, or the charging symbol.
QString batterySymbol(double fraction, bool charging);

// The tile's pieces in the user's order; a metric without a value emits nothing.
QList<StatsSegment> menuBarSegments(const SystemStatsSnapshot& snapshot, const QList<StatsMetric>& metrics);
QString menuBarTitle(const SystemStatsSnapshot& snapshot, const QList<StatsMetric>& metrics);
// Every known value in a fixed order, for the tooltip and the menu line.
QString detailLine(const SystemStatsSnapshot& snapshot, const QString& memoryLabel, const QString& diskLabel,
    const QString& batteryLabel);

} // namespace quorvel::SystemStatsFormatter
