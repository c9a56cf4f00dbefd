/*
 * Reads processor, memory, network, graphics and battery figures from kernel text files below a
 * root folder. The proc readers load a file on each call and pass its text to a parser that needs
 * no file access; the sysfs readers walk device folders in name order and take the first usable
 * one. Ticks and byte counts are running totals, so a caller needs two readings to get a load or a
 * rate.
 */
#include "core/status/LinuxMachineReaders.h"

#include "core/foundation/KernelTextFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace quorvel {

namespace {

std::optional<std::uint64_t> unsignedNumber(QByteArrayView text)
{
    return KernelTextFile::number<std::uint64_t>(text);
}

// Splits at runs of spaces and tabs.
QList<QByteArrayView> fields(QByteArrayView line)
{
    // The views point into the bytes of `line` and last only as long as the text behind them.
    QList<QByteArrayView> result;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            result.append(line.sliced(start, i - start));
    }
    return result;
}

// Calls `visit` with every line, the last one also without a trailing line feed.
template <typename Visit> void forEachLine(QByteArrayView text, Visit visit)
{
    // `visit` returns true to go on and false to stop. Empty lines inside the text are passed on,
    // but a final line feed adds no line of its own.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (!visit(text.sliced(start, end - start)))
            return;
        start = end + 1;
    }
}

std::optional<std::uint64_t> fileNumber(const QString& path)
{
    const std::optional<QByteArray> text = KernelTextFile::read(path);
    return text ? unsignedNumber(*text) : std::nullopt;
}

QByteArray fileWord(const QString& path)
{
    // Trimming drops the line feed that would spoil comparisons such as with "Battery". An
    // unreadable file gives an empty word, which matches no expected value.
    const std::optional<QByteArray> text = KernelTextFile::read(path);
    return text ? text->trimmed() : QByteArray();
}

QStringList sortedEntries(const QString& folder)
{
    // Sorting by name keeps the choice of the first card or battery stable between readings.
    return QDir(folder).entryList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

LinuxMachineReaders::LinuxMachineReaders(QString root)
    : m_root(std::move(root))
{
    // The readers append paths such as "proc/stat" directly, so the root must end in a slash; an
    // empty root becomes "/".
    if (!m_root.endsWith(u'/'))
        m_root += u'/';
}

std::optional<CPUTickReading> LinuxMachineReaders::parseCPUTicks(QByteArrayView procStat)
{
    std::optional<CPUTickReading> reading;
    forEachLine(procStat, [&](QByteArrayView line) {
        const QList<QByteArrayView> parts = fields(line);
        // The exact match takes the line that sums all processors and passes over "cpu0", "cpu1"
        // and so on.
        if (parts.isEmpty() || parts[0] != "cpu")
            return true;
        // user nice system idle [iowait irq softirq steal ...]; older kernels stop after idle.
        std::uint64_t values[8] = {};
        // The label and four values are the least that gives a total; columns absent after idle
        // stay 0.
        if (parts.size() < 5)
            return false;
        // Stops after eight values, the size of the array. The guest columns that follow are left
        // out because the kernel already counts them in user and nice.
        for (qsizetype i = 1; i < std::min<qsizetype>(parts.size(), 9); ++i) {
            const std::optional<std::uint64_t> value = unsignedNumber(parts[i]);
            if (!value)
                return false;
            values[i - 1] = *value;
        }
        // Idle and iowait count as not busy. "cpu 100 0 50 800 50" gives busy 150 and total 1000.
        const std::uint64_t busy = values[0] + values[1] + values[2] + values[5] + values[6] + values[7];
        reading = CPUTickReading { busy, busy + values[3] + values[4] };
        return false;
    });
    return reading;
}

std::optional<double> LinuxMachineReaders::parseMemoryUsedFraction(QByteArrayView procMeminfo)
{
    std::optional<std::uint64_t> total;
    std::optional<std::uint64_t> available;
    forEachLine(procMeminfo, [&](QByteArrayView line) {
        const QList<QByteArrayView> parts = fields(line);
        if (parts.size() >= 2) {
            if (parts[0] == "MemTotal:")
                total = unsignedNumber(parts[1]);
            else if (parts[0] == "MemAvailable:")
                available = unsignedNumber(parts[1]);
        }
        // Ends the walk as soon as both values are known, in whichever order they come.
        return !(total && available);
    });
    // Available above total would wrap the unsigned subtraction below. With a total of 16000 and
    // 4000 available the result is 0.75; the unit cancels out.
    if (!total || !available || *total == 0 || *available > *total)
        return std::nullopt;
    return double(*total - *available) / double(*total);
}

bool LinuxMachineReaders::isCountedInterface(QByteArrayView name)
{
    static constexpr const char* prefixes[] = { "en", "eth", "wl", "ww", "tun", "wg", "ppp" };
    for (const char* prefix : prefixes) {
        // Matches at the start only: "veth0" does not pass as "eth", and "lo" and "docker0" match
        // nothing.
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

NetByteCounters LinuxMachineReaders::parseNetBytes(QByteArrayView procNetDev)
{
    NetByteCounters sums;
    forEachLine(procNetDev, [&](QByteArrayView line) {
        // "  eth0: rx_bytes rx_packets ... (8 receive fields) tx_bytes ..."; the header lines
        // have no colon before their fields.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return true;
        const QByteArrayView name = line.first(colon).trimmed();
        if (!isCountedInterface(name))
            return true;
        // Splitting after the colon works even when the first number touches it, as in "eth0:123".
        const QList<QByteArrayView> parts = fields(line.sliced(colon + 1));
        // The first transmit field has index 8, behind the eight receive fields, so nine are
        // needed.
        if (parts.size() < 9)
            return true;
        const std::optional<std::uint64_t> rx = unsignedNumber(parts[0]);
        const std::optional<std::uint64_t> tx = unsignedNumber(parts[8]);
        // An interface counts with both directions or not at all.
        if (rx && tx) {
            sums.rx += *rx;
            sums.tx += *tx;
        }
        return true;
    });
    // The sums fall when a counted interface disappears; NetByteDelta::rate() reads such a drop as
    // 0.
    return sums;
}

std::optional<CPUTickReading> LinuxMachineReaders::cpuTicks() const
{
    const std::optional<QByteArray> text = KernelTextFile::read(m_root + QStringLiteral("proc/stat"));
    return text ? parseCPUTicks(*text) : std::nullopt;
}

std::optional<double> LinuxMachineReaders::memoryUsedFraction() const
{
    const std::optional<QByteArray> text = KernelTextFile::read(m_root + QStringLiteral("proc/meminfo"));
    return text ? parseMemoryUsedFraction(*text) : std::nullopt;
}

NetByteCounters LinuxMachineReaders::netBytes() const
{
    const std::optional<QByteArray> text = KernelTextFile::read(m_root + QStringLiteral("proc/net/dev"));
    // There is no absent state here: an unreadable file gives default counters.
    return text ? parseNetBytes(*text) : NetByteCounters {};
}

std::optional<double> LinuxMachineReaders::gpuUtilization() const
{
    // Only amdgpu publishes a utilisation file; other drivers leave the value absent.
    const QString drm = m_root + QStringLiteral("sys/class/drm/");
    // Anchored at both ends to keep out connector entries such as "card0-DP-1", which sit in the
    // same folder.
    static const QRegularExpression cardName(QStringLiteral("^card[0-9]+$"));
    for (const QString& entry : sortedEntries(drm)) {
        if (!cardName.match(entry).hasMatch())
            continue;
        // The first card with a readable figure wins, even at 0; 37 becomes 0.37.
        if (const std::optional<std::uint64_t> percent
            = fileNumber(drm + entry + QStringLiteral("/device/gpu_busy_percent")))
            return double(*percent) / 100.0;
    }
    return std::nullopt;
}

std::optional<BatteryReading> LinuxMachineReaders::batteryState() const
{
    const QString supplies = m_root + QStringLiteral("sys/class/power_supply/");
    for (const QString& entry : sortedEntries(supplies)) {
        const QString folder = supplies + entry + u'/';
        // Peripheral batteries (mice, headsets) carry the scope "Device"; the machine's own do not.
        if (fileWord(folder + QStringLiteral("type")) != "Battery"
            || fileWord(folder + QStringLiteral("scope")) == "Device")
            continue;
        std::optional<double> fraction;
        // The kernel's own percentage is preferred; the ratio below is used only when it cannot be
        // read.
        if (const std::optional<std::uint64_t> capacity = fileNumber(folder + QStringLiteral("capacity"))) {
            fraction = double(*capacity) / 100.0;
        } else {
            // Both figures must be of one kind, since energy and charge have different units. An
            // energy of 30 out of 50 gives 0.6.
            for (const char* kind : { "energy", "charge" }) {
                const std::optional<std::uint64_t> now
                    = fileNumber(folder + QLatin1StringView(kind) + QStringLiteral("_now"));
                const std::optional<std::uint64_t> full
                    = fileNumber(folder + QLatin1StringView(kind) + QStringLiteral("_full"));
                if (now && full && *full > 0) {
                    fraction = double(*now) / double(*full);
                    break;
                }
            }
        }
        // A battery without a usable level is passed over and the next one is tried.
        if (!fraction)
            continue;
        // A level can exceed its nominal full value, so 103 percent is reported as 1.0. Any status
        // other than "Charging", "Full" included, reads as not charging.
        return BatteryReading { std::clamp(*fraction, 0.0, 1.0),
            fileWord(folder + QStringLiteral("status")) == "Charging" };
    }
    return std::nullopt;
}

} // namespace quorvel
