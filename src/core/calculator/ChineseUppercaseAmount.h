#pragma once

#include "core/calculator/CalculatorResult.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace quorvel {

// Writes an amount of money in Chinese financial numerals, as on cheques and invoices:
// "1234.56 大写" gives "壹仟贰佰叁拾肆元伍角陆分". Amounts are counted in whole fen (0.01 yuan)
// throughout, so no floating-point error reaches the text.
class ChineseUppercaseAmount {
public:
    static const std::array<QStringView, 10> digits;
    static const std::array<QStringView, 4> unitInGroup; // units, tens, hundreds, thousands
    static const std::array<QStringView, 4> groupUnits; // 10^0, 10^4, 10^8, 10^12

    // "大写" before or after the amount.
    static std::optional<CalculatorResult> parse(const QString& text);
    // ASCII digits with at most one ".", at most 14 integer digits; the third decimal rounds
    // half up, later decimals are ignored.
    static std::optional<std::int64_t> parseFen(QStringView text);
    // Nothing for a negative amount.
    static std::optional<QString> format(std::int64_t totalFen);

private:
    static QString exactAmountDisplay(std::int64_t totalFen);
    static QString integerUppercase(std::int64_t yuan);
    static QString groupUppercase(int group);
};

} // namespace quorvel
