#pragma once

#include "core/calculator/CalculatorResult.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quorvel {

// Converts "5 km in m", "100 °c 转 °f" or "3 斤 到 公斤" within length, weight, storage,
// temperature and area over a fixed table of units with English and Chinese names.
class UnitConversion {
public:
    struct Unit {
        QStringList names; // every written form, lower case, matched exactly
        double toBase; // base units in one unit
        double offset; // added after scaling; non-zero only for temperatures
        QString display;
        QString category; // only units of one category convert into each other
    };

    // In the order they are looked up; the first name match wins.
    static const std::vector<Unit>& units();
    // Tried in this order; " in " keeps its spaces so that "inch" and "in." stay units.
    static const QStringList connectors;

    static std::optional<CalculatorResult> parse(const QString& text);
    // True when `name` (lower case) is one of the written forms of a unit.
    static bool isUnitName(QStringView name) { return matchUnit(name) != nullptr; }

private:
    static std::optional<std::pair<double, const Unit*>> parseQuantity(QStringView text);
    static const Unit* matchUnit(QStringView text);
};

} // namespace quorvel
