/*
 * Turns a statistics snapshot into the text and symbols of the tile, the title and the detail
 * line. Small label functions each format one percentage or byte rate; the builders after them
 * pick the values that are present and combine those labels. Percentages come in as fractions and
 * rates as bytes per second, scaled here by powers of 1024. No function keeps state between calls.
 */
#include "core/status/SystemStatsFormatter.h"

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <limits>

namespace quorvel::SystemStatsFormatter {

namespace {

constexpr double kibibyte = 1024.0;
constexpr double mebibyte = 1048576.0;
constexpr double gibibyte = 1073741824.0;
const QChar figureSpace(0x2007);
const QString lightning = QString(QChar(0x26A1));
const QString downArrow = QString(QChar(0x2193));
const QString upArrow = QString(QChar(0x2191));

// Nearest whole number, halves away from zero; values beyond the 64-bit range are held at its
// ends and NaN reads 0, so no input makes the conversion undefined.
std::int64_t rounded(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::round(value);
    // 9.2e18 lies just under 2^63 (about 9.223e18), so whatever passes both tests fits the cast.
    if (r >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(r);
}

// Pads in front to three characters, so 7 becomes two figure spaces and "7". Longer numbers pass
// uncut, so callers limit the value to 999 first.
QString fixedWidth(std::int64_t number)
{
    QString digits = QString::number(number);
    if (digits.size() < 3)
        digits.prepend(QString(3 - digits.size(), figureSpace));
    return digits;
}

QString oneDecimal(double value, char unit)
{
    return QString::asprintf("%.1f%c", value, unit);
}

} // namespace

QString percentLabel(double fraction)
{
    return QString::number(rounded(fraction * 100)) + u'%';
}

// The clamp keeps the number within three characters: 1.2 becomes 120 and shows as 100%, where
// percentLabel would show 120%.
QString percentLabelFixed(double fraction)
{
    return fixedWidth(std::clamp<std::int64_t>(rounded(fraction * 100), 0, 100)) + u'%';
}

QString batteryLabel(double fraction, bool charging)
{
    return charging ? percentLabel(fraction) + lightning : percentLabel(fraction);
}

QString throughputLabel(double bytesPerSecond)
{
    // From 1000 KiB/s up the text changes to MiB with one decimal, so exactly 1000 KiB/s (0.977
    // MiB/s) reads "1.0 MB/s".
    if (bytesPerSecond / kibibyte < 1000)
        return QString::number(rounded(bytesPerSecond / kibibyte)) + QStringLiteral(" KB/s");
    return QString::asprintf("%.1f MB/s", bytesPerSecond / mebibyte);
}

QString throughputCompactValue(double bytesPerSecond)
{
    // The unit is chosen on the rounded number, so 999.6 KiB/s counts as 1000 and reads "1.0M"
    // rather than "1000K".
    const std::int64_t kib = rounded(bytesPerSecond / kibibyte);
    if (kib > 999)
        return oneDecimal(bytesPerSecond / mebibyte, 'M');
    return QString::number(kib) + u'K';
}

// Each larger unit divides the original rate again, not the rounded value, so rounding errors do
// not add up. 1000 KiB/s is 0.977 MiB/s and gives 1 with M; 999.5 MiB/s rounds to 1000, moves on
// to GiB and gives 1 with G.
QString throughputCompactValueFixed(double bytesPerSecond)
{
    std::int64_t value = rounded(bytesPerSecond / kibibyte);
    QChar unit = u'K';
    if (value >= 1000) {
        value = rounded(bytesPerSecond / mebibyte);
        unit = u'M';
        if (value >= 1000) {
            value = rounded(bytesPerSecond / gibibyte);
            unit = u'G';
        }
    }
    // There is no unit above G, so larger rates stay at 999 and the text keeps its width.
    return fixedWidth(std::min<std::int64_t>(value, 999)) + unit;
}

QString compactThroughput(double bytesPerSecond, const QString& prefix)
{
    return prefix + throughputCompactValue(bytesPerSecond);
}

// Charging wins over the level. Otherwise the limits lie about halfway between the pictured
// levels: 0.37 gives battery.25 and 0.38 gives battery.50.
QString batterySymbol(double fraction, bool charging)
{
    if (charging)
        return QStringLiteral("battery.100.bolt");
    if (fraction < 0.13)
        return QStringLiteral("battery.0");
    if (fraction < 0.38)
        return QStringLiteral("battery.25");
    if (fraction < 0.63)
        return QStringLiteral("battery.50");
    if (fraction < 0.88)
        return QStringLiteral("battery.75");
    return QStringLiteral("battery.100");
}

QList<StatsSegment> menuBarSegments(const SystemStatsSnapshot& s, const QList<StatsMetric>& metrics)
{
    QList<StatsSegment> segments;
    auto metric = [&](const std::optional<double>& value, const char* symbol, const char* label) {
        if (value)
            segments.append(StatsSegment::metric(
                QLatin1StringView(symbol), QLatin1StringView(label), percentLabelFixed(*value)));
    };
    for (StatsMetric m : metrics) {
        switch (m) {
        case StatsMetric::cpu:
            metric(s.cpu, "cpu", "CPU");
            break;
        case StatsMetric::memory:
            metric(s.memory, "memorychip", "MEM");
            break;
        case StatsMetric::gpu:
            metric(s.gpu, "custom.gpu", "GPU");
            break;
        case StatsMetric::disk:
            metric(s.disk, "internaldrive", "DISK");
            break;
        case StatsMetric::battery:
            // The symbol follows the level here, so the lambda with its fixed symbol does not fit.
            // An unknown charging state counts as not charging.
            if (s.battery)
                segments.append(
                    StatsSegment::metric(batterySymbol(*s.battery, s.batteryCharging.value_or(false)),
                        QStringLiteral("BAT"), percentLabelFixed(*s.battery)));
            break;
        case StatsMetric::network:
            // Rates are not optional, so this segment appears whenever the metric is listed, even
            // at 0.
            segments.append(StatsSegment::network(throughputCompactValueFixed(s.downBytesPerSecond),
                throughputCompactValueFixed(s.upBytesPerSecond)));
            break;
        case StatsMetric::codex:
            // Despite its name the value is handled as a fraction: 0.42 reads 42%.
            if (s.codexWeekPercent)
                segments.append(StatsSegment::codex(percentLabelFixed(*s.codexWeekPercent)));
            break;
        }
    }
    return segments;
}

namespace {

QString rates(const SystemStatsSnapshot& s, const QString& separator)
{
    return downArrow + throughputCompactValue(s.downBytesPerSecond) + separator + upArrow
        + throughputCompactValue(s.upBytesPerSecond);
}

// Dereferences the level unchecked, so callers test s.battery first.
QString battery(const SystemStatsSnapshot& s)
{
    return batteryLabel(*s.battery, s.batteryCharging.value_or(false));
}

} // namespace

// Gives a line such as "12% M48% ↓3K ↑1K". The numbers are not padded, so its width changes with
// the values.
QString menuBarTitle(const SystemStatsSnapshot& s, const QList<StatsMetric>& metrics)
{
    QStringList parts;
    auto add = [&](const std::optional<double>& value, const QString& prefix) {
        if (value)
            parts.append(prefix + percentLabel(*value));
    };
    for (StatsMetric m : metrics) {
        switch (m) {
        case StatsMetric::cpu:
            add(s.cpu, {});
            break;
        case StatsMetric::memory:
            add(s.memory, QStringLiteral("M"));
            break;
        case StatsMetric::gpu:
            add(s.gpu, QStringLiteral("G"));
            break;
        case StatsMetric::disk:
            add(s.disk, QStringLiteral("D"));
            break;
        case StatsMetric::battery:
            if (s.battery)
                parts.append(battery(s));
            break;
        case StatsMetric::network:
            parts.append(rates(s, QStringLiteral(" ")));
            break;
        case StatsMetric::codex:
            add(s.codexWeekPercent, QStringLiteral("Cx"));
            break;
        }
    }
    return parts.join(u' ');
}

QString detailLine(const SystemStatsSnapshot& s, const QString& memoryLabel, const QString& diskLabel,
    const QString& batteryLabelText)
{
    QStringList parts;
    auto add = [&](const std::optional<double>& value, const QString& label) {
        if (value)
            parts.append(label + u' ' + percentLabel(*value));
    };
    add(s.cpu, QStringLiteral("CPU"));
    add(s.memory, memoryLabel);
    add(s.gpu, QStringLiteral("GPU"));
    add(s.disk, diskLabel);
    if (s.battery)
        parts.append(batteryLabelText + u' ' + battery(s));
    // Added without a test, so the line is never empty.
    parts.append(rates(s, QStringLiteral(" ")));
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace quorvel::SystemStatsFormatter
