/*
 * Reads a line as quantity, connector and target unit, and converts through the base unit of the
 * category. parse splits the lower-cased line at a connector, parseQuantity reads the left side
 * into a number and a unit, and matchUnit looks up both unit names in the one table. A side that
 * does not read sends parse on to the next connector, whereas units of different categories end
 * the attempt. The base units are the metre, gram, byte, degree Celsius and square metre.
 */
#include "core/calculator/UnitConversion.h"

#include "core/calculator/CalculatorFormat.h"
#include "core/calculator/CalculatorText.h"

#include <cmath>
#include <string>

namespace quorvel {

const QStringList UnitConversion::connectors = { u" in "_qs, u"转"_qs, u"到"_qs, u"="_qs, u"＝"_qs };

const std::vector<UnitConversion::Unit>& UnitConversion::units()
{
    // Built on the first call and kept for the life of the program, so the Unit pointers that
    // matchUnit hands out stay valid. A value in base units is value * toBase + offset: 212 °F is
    // 212 * 5/9 - 160/9 = 100 °C.
    static const std::vector<Unit> table = {
        { { u"毫米"_qs, u"mm"_qs }, 0.001, 0, u"毫米"_qs, u"length"_qs },
        { { u"厘米"_qs, u"cm"_qs }, 0.01, 0, u"厘米"_qs, u"length"_qs },
        { { u"公里"_qs, u"千米"_qs, u"km"_qs }, 1000, 0, u"公里"_qs, u"length"_qs },
        { { u"米"_qs, u"m"_qs }, 1, 0, u"米"_qs, u"length"_qs },
        { { u"英寸"_qs, u"inch"_qs, u"in."_qs }, 0.0254, 0, u"英寸"_qs, u"length"_qs },
        { { u"英尺"_qs, u"ft"_qs, u"feet"_qs, u"foot"_qs }, 0.3048, 0, u"英尺"_qs, u"length"_qs },
        { { u"英里"_qs, u"mile"_qs, u"miles"_qs, u"mi"_qs }, 1609.344, 0, u"英里"_qs, u"length"_qs },
        { { u"里"_qs }, 500, 0, u"里"_qs, u"length"_qs },
        { { u"毫克"_qs, u"mg"_qs }, 0.001, 0, u"毫克"_qs, u"weight"_qs },
        { { u"千克"_qs, u"公斤"_qs, u"kg"_qs }, 1000, 0, u"千克"_qs, u"weight"_qs },
        { { u"斤"_qs }, 500, 0, u"斤"_qs, u"weight"_qs },
        { { u"两"_qs }, 50, 0, u"两"_qs, u"weight"_qs },
        { { u"吨"_qs, u"t"_qs }, 1000000, 0, u"吨"_qs, u"weight"_qs },
        { { u"磅"_qs, u"lb"_qs, u"lbs"_qs, u"pound"_qs, u"pounds"_qs }, 453.59237, 0, u"磅"_qs,
            u"weight"_qs },
        { { u"盎司"_qs, u"oz"_qs }, 28.349523125, 0, u"盎司"_qs, u"weight"_qs },
        { { u"克"_qs, u"g"_qs }, 1, 0, u"克"_qs, u"weight"_qs },
        { { u"tb"_qs }, 1099511627776.0, 0, u"TB"_qs, u"storage"_qs },
        { { u"gb"_qs }, 1073741824.0, 0, u"GB"_qs, u"storage"_qs },
        { { u"mb"_qs }, 1048576, 0, u"MB"_qs, u"storage"_qs },
        { { u"kb"_qs }, 1024, 0, u"KB"_qs, u"storage"_qs },
        { { u"字节"_qs, u"b"_qs }, 1, 0, u"B"_qs, u"storage"_qs },
        { { u"°c"_qs, u"℃"_qs, u"摄氏度"_qs, u"摄氏"_qs }, 1, 0, u"°C"_qs, u"temperature"_qs },
        { { u"°f"_qs, u"℉"_qs, u"华氏度"_qs, u"华氏"_qs }, 5.0 / 9.0, -160.0 / 9.0, u"°F"_qs,
            u"temperature"_qs },
        { { u"开尔文"_qs, u"k"_qs }, 1, -273.15, u"K"_qs, u"temperature"_qs },
        { { u"平方米"_qs, u"m2"_qs, u"㎡"_qs }, 1, 0, u"平方米"_qs, u"area"_qs },
        { { u"平方公里"_qs, u"km2"_qs }, 1000000, 0, u"平方公里"_qs, u"area"_qs },
        { { u"公顷"_qs, u"ha"_qs }, 10000, 0, u"公顷"_qs, u"area"_qs },
        { { u"亩"_qs }, 2000.0 / 3.0, 0, u"亩"_qs, u"area"_qs },
    };
    return table;
}

std::optional<CalculatorResult> UnitConversion::parse(const QString& text)
{
    // Unit names are stored in lower case. The positions below belong to this copy, whose length
    // can differ from that of the typed text, and left and right are views into it.
    const QString lowered = text.toLower();
    for (const QString& connector : connectors) {
        // Only the first occurrence of a connector is tried.
        const qsizetype at = lowered.indexOf(connector);
        if (at < 0)
            continue;
        const QStringView left = CalculatorText::trimmedHorizontally(QStringView(lowered).first(at));
        const QStringView right
            = CalculatorText::trimmedHorizontally(QStringView(lowered).sliced(at + connector.size()));
        if (left.isEmpty() || right.isEmpty())
            continue;
        const std::optional<std::pair<double, const Unit*>> quantity = parseQuantity(left);
        if (!quantity)
            continue;
        const Unit* target = matchUnit(right);
        if (!target)
            continue;

        const auto [amount, source] = *quantity;
        if (source->category != target->category)
            return std::nullopt;
        // Goes to the base unit, then undoes the target's offset and scale: 100 °C in °F is (100 *
        // 1 + 0 + 160/9) / (5/9) = 212.
        const double converted = (amount * source->toBase + source->offset - target->offset) / target->toBase;
        // A huge amount can overflow to infinity, which counts as no answer.
        if (!std::isfinite(converted))
            return std::nullopt;
        return CalculatorResult { CalculatorFormat::number(amount) + u' ' + source->display + u" = ? "
                + target->display,
            CalculatorFormat::number(converted), converted, CalculatorResult::Kind::unitConversion };
    }
    return std::nullopt;
}

// The sign is kept apart from the digits, so "-1,500 km" collects "1500" and is negated at the
// end. The number stops at the first other character, and everything after it has to be a unit
// name.
std::optional<std::pair<double, const UnitConversion::Unit*>> UnitConversion::parseQuantity(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    qsizetype end = negative ? 1 : 0;
    std::string digits;
    for (; end < text.size(); ++end) {
        const QChar c = text[end];
        if ((c >= u'0' && c <= u'9') || c == u'.')
            digits.push_back(static_cast<char>(c.unicode()));
        else if (c != u',') // commas are thousands separators and are skipped
            break;
    }
    const std::optional<double> number = CalculatorText::readDecimal(digits);
    if (!number)
        return std::nullopt;
    const Unit* unit = matchUnit(text.sliced(end));
    if (!unit)
        return std::nullopt;
    return std::pair(negative ? -*number : *number, unit);
}

const UnitConversion::Unit* UnitConversion::matchUnit(QStringView text)
{
    const QStringView name = CalculatorText::trimmedHorizontally(text);
    if (name.isEmpty())
        return nullptr;
    for (const Unit& unit : units()) {
        // The whole name is compared, so "km" cannot be taken for "m".
        if (unit.names.contains(name))
            return &unit;
    }
    return nullptr;
}

} // namespace quorvel
