#pragma once

#include "core/lunar/NamedDay.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <array>
#include <optional>

namespace quorvel {

// The 24 solar terms (节气), found from the sun's apparent longitude (ApparentSun), precise enough
// to name the right day for every term of 1901 to 2100 but the few that begin within a minute of
// midnight. Days are taken in China time. Every function may be called from any thread.
class SolarTerms {
public:
    // Entry i begins when the sun's apparent longitude reaches 15° × i.
    static constexpr std::array<QStringView, 24> names = {
        u"春分",
        u"清明",
        u"谷雨",
        u"立夏",
        u"小满",
        u"芒种",
        u"夏至",
        u"小暑",
        u"大暑",
        u"立秋",
        u"处暑",
        u"白露",
        u"秋分",
        u"寒露",
        u"霜降",
        u"立冬",
        u"小雪",
        u"大雪",
        u"冬至",
        u"小寒",
        u"大寒",
        u"立春",
        u"雨水",
        u"惊蛰",
    };

    // China time, UTC+8 (ChinaTime).
    static const QTimeZone& timeZone();

    // The term that begins during the instant's day in China time, or nothing.
    static std::optional<QString> term(const QDateTime& instant);

    // The first term that begins on one of the 20 days after the instant's day, with the start of
    // the day it begins on; or nothing.
    static std::optional<NamedDay> nextTerm(const QDateTime& instant);
};

} // namespace quorvel
