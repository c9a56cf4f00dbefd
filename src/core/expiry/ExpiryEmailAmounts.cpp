/*
 * Reads a price and a billing cycle out of mail text. The two searches are independent, but both
 * first cut the text to maxInputLength and then walk tables that are built on first use and shared
 * by later calls. The price search goes through the matches of all currency rows and keeps the
 * largest figure. The cycle search stops at the first hit, so the order of its rows decides the
 * answer; its regular expressions are a second pass for texts without a keyword.
 */
#include "core/expiry/ExpiryEmailParser.h"
#include "core/expiry/ExpiryEmailText.h"
#include "core/expiry/IcuRegex.h"

#include <vector>

namespace quorvel::ExpiryEmailParser {
namespace {

// Capture group 1 of the pattern must be the bare figure without its currency mark, because
// extractAmount converts that group to a number.
struct AmountRow {
    IcuRegex pattern;
    QString currency;
};

const std::vector<AmountRow>& amountPatterns()
{
    static const std::vector<AmountRow> rows = [] {
        // A digit, then digits and commas, then at most two decimals, so "1,299.00" is taken
        // whole.
        const QString number = u"([\\d][\\d,]*(?:\\.\\d{1,2})?)"_qs;
        std::vector<AmountRow> built;
        built.push_back({ IcuRegex(u"(?:¥|￥|CN¥|RMB|CNY|人民币)\\s*"_qs + number), u"CNY"_qs });
        built.push_back({ IcuRegex(number + u"\\s*元"_qs), u"CNY"_qs });
        built.push_back({ IcuRegex(u"(?:US)?\\$\\s*"_qs + number), u"USD"_qs });
        built.push_back({ IcuRegex(u"USD\\s*"_qs + number), u"USD"_qs });
        built.push_back({ IcuRegex(u"€\\s*"_qs + number), u"EUR"_qs });
        built.push_back({ IcuRegex(u"EUR\\s*"_qs + number), u"EUR"_qs });
        built.push_back({ IcuRegex(u"£\\s*"_qs + number), u"GBP"_qs });
        built.push_back({ IcuRegex(u"GBP\\s*"_qs + number), u"GBP"_qs });
        // The marks in front are optional but the trailing 日元 or JPY is required, so a bare
        // "¥1000" stays with the CNY row.
        built.push_back({ IcuRegex(u"(?:JP)?¥?\\s*"_qs + number + u"\\s*(?:日元|JPY)"_qs), u"JPY"_qs });
        built.push_back({ IcuRegex(u"(?:HK\\$|HKD)\\s*"_qs + number), u"HKD"_qs });
        return built;
    }();
    return rows;
}

struct CycleKeys {
    std::vector<QString> keywords;
    ExpiryCycle cycle;
};

// Half-yearly before yearly ("semi-annual" holds "annual"), yearly before the shorter cycles.
const std::vector<CycleKeys>& cycleKeys()
{
    // Keywords must be lower case, since detectCycle lowers the text before it looks for them.
    static const std::vector<CycleKeys> rows = {
        { { u"每半年"_qs, u"半年付"_qs, u"半年"_qs, u"semi-annual"_qs, u"semiannual"_qs, u"half-year"_qs,
              u"half year"_qs, u"every 6 months"_qs, u"6 个月"_qs, u"6个月"_qs, u"six months"_qs },
            ExpiryCycle::halfYearly },
        { { u"每年"_qs, u"年付"_qs, u"按年"_qs, u"包年"_qs, u"年度"_qs, u"年费"_qs, u"/年"_qs, u"/yr"_qs,
              u"annually"_qs, u"annual"_qs, u"yearly"_qs, u"per year"_qs, u"1 year"_qs, u"one year"_qs },
            ExpiryCycle::yearly },
        { { u"每季"_qs, u"季付"_qs, u"季度"_qs, u"/季"_qs, u"quarterly"_qs, u"per quarter"_qs },
            ExpiryCycle::quarterly },
        { { u"每月"_qs, u"月付"_qs, u"按月"_qs, u"包月"_qs, u"月度"_qs, u"月费"_qs, u"/月"_qs, u"/mo"_qs,
              u"monthly"_qs, u"per month"_qs, u"1 month"_qs, u"a month"_qs },
            ExpiryCycle::monthly },
    };
    return rows;
}

const std::vector<std::pair<IcuRegex, ExpiryCycle>>& cycleFallbackPatterns()
{
    // These allow for spacing and wording that the fixed keywords miss: "/ 年" and "12 months" hold
    // no keyword and come out as yearly here.
    static const std::vector<std::pair<IcuRegex, ExpiryCycle>> rows = [] {
        std::vector<std::pair<IcuRegex, ExpiryCycle>> built;
        built.emplace_back(IcuRegex(u"/\\s*半年|6\\s*months?"_qs), ExpiryCycle::halfYearly);
        built.emplace_back(IcuRegex(u"/\\s*年|一年|1\\s*year|12\\s*months?"_qs), ExpiryCycle::yearly);
        built.emplace_back(IcuRegex(u"/\\s*季|季度|3\\s*months?|quarter"_qs), ExpiryCycle::quarterly);
        built.emplace_back(IcuRegex(u"/\\s*月|一个月|1\\s*month"_qs), ExpiryCycle::monthly);
        return built;
    }();
    return rows;
}

// ASCII digits, grouping commas dropped, at most one point.
std::optional<double> amountValue(QStringView digits)
{
    QString plain;
    plain.reserve(digits.size());
    for (const QChar c : digits) {
        if (c == u',')
            continue;
        // The pattern's \d also matches digits of other scripts; such a figure is refused here and
        // the search goes on without it.
        if ((c < u'0' || c > u'9') && c != u'.')
            return std::nullopt;
        plain.append(c);
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

// The largest figure stands for the price: "$9.99, tax $0.80, total $10.79" gives 10.79 USD.
// Figures are compared as bare numbers across currencies, so "$10 (¥72)" gives 72 CNY.
std::optional<Money> extractAmount(const QString& input)
{
    const QString text = ExpiryEmailText::bounded(input, maxInputLength);
    std::optional<Money> best;
    // Holds the spans of the match behind `best` and means nothing until `best` is set; the test
    // below checks `best` first for that reason.
    IcuRegex::Match bestMatch;
    for (const AmountRow& row : amountPatterns()) {
        row.pattern.forEachMatch(text, [&](const IcuRegex::Match& match) {
            const std::optional<double> value = amountValue(match.group(1, text));
            if (!value)
                return true;
            // The same figure read by a later row that also took in more of the currency marks
            // around it ("HK$88" beside "$88", "¥1000 JPY" beside "¥1000") names its currency
            // more precisely.
            const bool sameFigureMoreSpecific = best && *value == best->amount
                && match.groups[0].start == bestMatch.groups[0].start
                && match.whole.length > bestMatch.whole.length;
            // An equal figure elsewhere in the text does not replace the one already held. Both
            // variables must change together, or the next comparison would use the spans of
            // another match.
            if (!best || *value > best->amount || sameFigureMoreSpecific) {
                best = Money { *value, row.currency };
                bestMatch = match;
            }
            return true;
        });
    }
    return best;
}

std::optional<ExpiryCycle> detectCycle(const QString& input)
{
    const QString text = ExpiryEmailText::bounded(input, maxInputLength).toLower();
    for (const CycleKeys& row : cycleKeys()) {
        for (const QString& keyword : row.keywords) {
            // This finds the keyword inside longer words too, which is why the row order has to
            // settle overlaps.
            if (text.contains(keyword))
                return row.cycle;
        }
    }
    for (const auto& [pattern, cycle] : cycleFallbackPatterns()) {
        if (pattern.matchesAnywhere(text))
            return cycle;
    }
    return std::nullopt;
}

} // namespace quorvel::ExpiryEmailParser
