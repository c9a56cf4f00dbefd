#pragma once

#include <QString>

namespace quorvel {

// One sampled pixel colour.
struct ScreenColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;

    // "#0AABFF" for red 10, green 171, blue 255.
    QString hexString() const { return QStringLiteral("#%1%2%3").arg(hex(red), hex(green), hex(blue)); }

    friend bool operator==(const ScreenColor&, const ScreenColor&) = default;

private:
    static QString hex(quint8 value)
    {
        return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    }
};

} // namespace quorvel
