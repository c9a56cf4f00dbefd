/*
 * Turns a typed amount into whole fen and writes that integer out in numerals. parse strips the
 * trigger and commas, parseFen reads the digits, and format builds the yuan part from four-digit
 * groups before adding jiao and fen. The shown question and the numeric value come from the same
 * fen count, so they include its rounding.
 */
#include "core/calculator/ChineseUppercaseAmount.h"

#include "core/calculator/CalculatorText.h"

#include <string>

namespace quorvel {

const std::array<QStringView, 10> ChineseUppercaseAmount::digits
    = { u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖" };
const std::array<QStringView, 4> ChineseUppercaseAmount::unitInGroup = { u"", u"拾", u"佰", u"仟" };
const std::array<QStringView, 4> ChineseUppercaseAmount::groupUnits = { u"", u"万", u"亿", u"万亿" };

namespace {

constexpr QStringView trigger = u"大写";
constexpr QStringView zero = u"零";
// Fourteen digits of yuan stay below 10^14, or 10^16 fen, which a 64-bit integer holds with room
// to spare.
constexpr int maxIntegerDigits = 14;
constexpr std::int64_t largestGroupUnitValue = 1'000'000'000'000;

int digitValue(QChar c)
{
    return c.unicode() - u'0';
}

// Read back from decimal digits: converting a count above 2^53 fen to a float first would
// lose its last cents before the division.
double inYuan(std::int64_t totalFen)
{
    // 123456 fen becomes "1234.56". The count must not be negative, or the remainders would not
    // map to digits.
    const std::string digits
        = std::to_string(totalFen / 100) + '.' + char('0' + totalFen % 100 / 10) + char('0' + totalFen % 10);
    return CalculatorText::readDecimal(digits).value_or(0);
}

} // namespace

std::optional<CalculatorResult> ChineseUppercaseAmount::parse(const QString& text)
{
    const QStringView trimmed = CalculatorText::trimmedHorizontally(text);
    QStringView amount;
    if (trimmed.startsWith(trigger))
        amount = trimmed.sliced(trigger.size());
    else if (trimmed.endsWith(trigger))
        amount = trimmed.chopped(trigger.size());
    else
        return std::nullopt;

    QString cleaned = CalculatorText::trimmedHorizontally(amount).toString();
    cleaned.remove(u',');
    cleaned.remove(u'，');
    const std::optional<std::int64_t> fen = parseFen(cleaned);
    if (!fen)
        return std::nullopt;
    std::optional<QString> uppercase = format(*fen);
    if (!uppercase)
        return std::nullopt;
    return CalculatorResult { exactAmountDisplay(*fen) + u' ' + trigger, std::move(*uppercase), inYuan(*fen),
        CalculatorResult::Kind::uppercaseAmount };
}

// A missing integer part counts as zero, so ".5" gives 50 fen.
std::optional<std::int64_t> ChineseUppercaseAmount::parseFen(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (point >= 0)
                return std::nullopt;
            point = i;
        } else if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }

    const QStringView integer = point < 0 ? text : text.first(point);
    const QStringView fraction = point < 0 ? QStringView() : text.sliced(point + 1);
    if (integer.size() > maxIntegerDigits)
        return std::nullopt;
    std::int64_t yuan = 0;
    for (const QChar c : integer)
        yuan = yuan * 10 + digitValue(c);
    const int jiao = fraction.size() > 0 ? digitValue(fraction[0]) : 0;
    const int fen = fraction.size() > 1 ? digitValue(fraction[1]) : 0;
    // The rounding is added to the total, so carries work by themselves: "1.995" gives 100 + 90 +
    // 9 + 1 = 200 fen.
    const int roundingFen = fraction.size() > 2 && digitValue(fraction[2]) >= 5 ? 1 : 0;
    return yuan * 100 + jiao * 10 + fen + roundingFen;
}

std::optional<QString> ChineseUppercaseAmount::format(std::int64_t totalFen)
{
    if (totalFen < 0)
        return std::nullopt;
    if (totalFen == 0)
        return u"零元整"_qs;

    const std::int64_t yuan = totalFen / 100;
    if (yuan >= largestGroupUnitValue * 10000)
        return std::nullopt; // beyond 万亿 there is no group unit to write it with
    const int jiao = static_cast<int>(totalFen % 100 / 10);
    const int fen = static_cast<int>(totalFen % 10);
    QString text;
    // Below one yuan 元 is left out: 5 fen is just "伍分".
    if (yuan >= 1) {
        text = integerUppercase(yuan) + u'元';
        if (jiao == 0 && fen == 0)
            return text + u'整';
        // An empty jiao place before fen needs 零: 105 fen is "壹元零伍分".
        if (jiao == 0)
            return text + zero + digits[fen] + u'分';
    }
    if (jiao > 0)
        text += digits[jiao] + u'角';
    if (fen > 0)
        text += digits[fen] + u'分';
    return text;
}

QString ChineseUppercaseAmount::exactAmountDisplay(std::int64_t totalFen)
{
    const QString yuan = QString::number(totalFen / 100);
    QString display;
    for (qsizetype i = 0; i < yuan.size(); ++i) {
        // A comma goes where the number of digits left is a multiple of three: "1234567" gets one
        // before 2 and one before 5.
        if (i > 0 && (yuan.size() - i) % 3 == 0)
            display += u',';
        display += yuan[i];
    }
    const int cents = static_cast<int>(totalFen % 100);
    if (cents >= 1)
        display += u'.' + QString::number(cents).rightJustified(2, u'0');
    return display;
}

QString ChineseUppercaseAmount::integerUppercase(std::int64_t yuan)
{
    // Least significant group first: 100050000 splits into 0, 5, 1, 0.
    std::array<int, groupUnits.size()> groups {};
    for (int& group : groups) {
        group = static_cast<int>(yuan % 10000);
        yuan /= 10000;
    }
    QString text;
    for (int i = static_cast<int>(groups.size()) - 1; i >= 0; --i) {
        if (groups[i] == 0)
            continue;
        // A group below 1000 has an empty thousands place, which is written as 零 after a higher
        // group: 100050000 gives "壹亿零伍万".
        if (groups[i] < 1000 && !text.isEmpty())
            text += zero;
        text += groupUppercase(groups[i]) + groupUnits[i];
    }
    return text;
}

QString ChineseUppercaseAmount::groupUppercase(int group)
{
    QString text;
    bool zeroPending = false;
    for (int position = 3, divisor = 1000; position >= 0; --position, divisor /= 10) {
        const int digit = group / divisor % 10;
        if (digit == 0) {
            // Zeros are remembered, not written: a run gives one 零, and only once a later digit
            // follows, so 1005 is "壹仟零伍" and 1050 ends after "伍拾". Leading zeros stay silent here
            // because text is still empty; integerUppercase handles that gap.
            zeroPending = !text.isEmpty();
            continue;
        }
        if (zeroPending)
            text += zero;
        text += digits[digit] + unitInGroup[position];
        zeroPending = false;
    }
    return text;
}

} // namespace quorvel
