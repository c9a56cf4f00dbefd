#include "core/clipboard/ByteCountText.h"

#include "core/l10n/L10n.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace quorvel::ByteCountText {
namespace {

QString number(double value, int decimals)
{
    QString text = QLocale::c().toString(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

QString fileSize(qint64 bytes)
{
    if (bytes <= 0)
        return L10n::tr(L10nKey::byteCountZero);
    if (bytes == 1)
        return L10n::tr(L10nKey::byteCountOneByte);
    if (bytes < 1000)
        return L10n::tr(L10nKey::byteCountBytesFormat, bytes);

    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr std::array<Unit, 5> units
        = { { { "KB", 0 }, { "MB", 1 }, { "GB", 2 }, { "TB", 2 }, { "PB", 2 } } };
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t unit = 0;
    // Move up a unit when rounding would show 1000 of the current one ("1,000 KB" is "1 MB").
    while (unit + 1 < units.size()) {
        const double scale = std::pow(10.0, units[unit].decimals);
        if (std::round(value * scale) / scale < 1000.0)
            break;
        value /= 1000.0;
        ++unit;
    }
    return number(value, units[unit].decimals) + QLatin1Char(' ') + QLatin1String(units[unit].name);
}

} // namespace quorvel::ByteCountText
