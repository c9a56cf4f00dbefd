/*
 * Converts between amounts and text: format joins a currency symbol to a number rounded for
 * display, and parseAmount reads typed text back as a number without its currency.
 */
#include "core/expiry/ExpiryMoney.h"

#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace quorvel::ExpiryMoney {
namespace {

const icu::number::LocalizedNumberFormatter& decimalFormatter()
{
    // Built once; formatting through a const formatter is safe from several threads.
    static const icu::number::LocalizedNumberFormatter formatter
        = icu::number::NumberFormatter::withLocale(icu::Locale("en_US"))
              .precision(icu::number::Precision::minMaxFraction(0, 2))
              .roundingMode(UNUM_ROUND_HALFUP)
              .grouping(UNUM_GROUPING_AUTO);
    return formatter;
}

QString decimalText(double amount)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString formatted = decimalFormatter().formatDouble(amount, status).toString(status);
    // One check covers both ICU calls, since ICU functions do nothing once status holds a failure.
    // The fallback has up to 17 significant digits and no grouping.
    if (U_FAILURE(status) || formatted.isEmpty())
        return QString::number(amount, 'g', 17);
    // Both types hold UTF-16 units, and this constructor copies them, so the result outlives the
    // ICU string.
    return QString(reinterpret_cast<const QChar*>(formatted.getBuffer()), formatted.length());
}

} // namespace

QString symbol(const std::optional<QString>& currency)
{
    const QString code = currency.value_or(QString()).toUpper();
    if (code.isEmpty())
        return {};
    // CNY and JPY share a sign, so a symbol can't be turned back into a code.
    if (code == u"CNY" || code == u"RMB" || code == u"JPY")
        return QStringLiteral("¥");
    if (code == u"USD")
        return QStringLiteral("$");
    if (code == u"EUR")
        return QStringLiteral("€");
    if (code == u"GBP")
        return QStringLiteral("£");
    if (code == u"HKD")
        return QStringLiteral("HK$");
    return code + QLatin1Char(' ');
}

QString format(double amount, const std::optional<QString>& currency)
{
    return symbol(currency) + decimalText(amount);
}

std::optional<double> parseAmount(const QString& text)
{
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    const QString trimmed = text.trimmed();
    // Must come before the filter below, which would turn "10-20" into 1020 and "1e5" into 15.
    if (trimmed.contains(u'-') || trimmed.contains(latinLetter))
        return std::nullopt;
    QString number;
    for (const QChar c : trimmed) {
        if (c.isNumber() || c == u'.')
            number.append(c);
    }
    if (number.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !(value > 0))
        return std::nullopt;
    return value;
}

} // namespace quorvel::ExpiryMoney
