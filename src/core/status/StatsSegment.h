#pragma once

#include <QString>

namespace quorvel {

// One drawable piece of the menu-bar statistics line.
struct StatsSegment {
    enum class Kind { metric, network, codex };

    Kind kind = Kind::metric;
    QString symbol; // metric: the symbol image's name
    QString fallbackLabel; // metric: short capital label drawn where no image is available
    QString value; // metric: the value text; codex: the weekly quota text
    QString down; // network
    QString up; // network

    static StatsSegment metric(QString symbol, QString fallbackLabel, QString value)
    {
        return { Kind::metric, std::move(symbol), std::move(fallbackLabel), std::move(value), {}, {} };
    }
    static StatsSegment network(QString down, QString up)
    {
        return { Kind::network, {}, {}, {}, std::move(down), std::move(up) };
    }
    static StatsSegment codex(QString week) { return { Kind::codex, {}, {}, std::move(week), {}, {} }; }

    friend bool operator==(const StatsSegment&, const StatsSegment&) = default;
};

} // namespace quorvel
