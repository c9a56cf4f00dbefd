/*
 * Expands placeholders into a new string in a single left-to-right pass. format() copies the text
 * up to each '%', lets parsePlaceholder() read what follows, and has render() turn the chosen
 * argument into text. A parsed placeholder is skipped by its `end`, while one that cannot be
 * parsed gives up just its '%' and the scan resumes at the next character.
 */
#include "core/l10n/PrintfFormatter.h"

#include <optional>

namespace quorvel::PrintfFormatter {

namespace {

// Wider fields or higher positions than these only come from a damaged text; refusing them
// keeps a bad format from allocating without bound.
constexpr int kMaxWidth = 256;
constexpr int kMaxPosition = 99;

struct Placeholder {
    std::optional<int> position; // 1-based, when written as %n$
    bool zeroPadded = false;
    int width = 0;
    qsizetype end = 0; // index just past the conversion character
};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads decimal digits at `index`; nothing when there are none or the value passes `limit`.
std::optional<int> readNumber(QStringView text, qsizetype& index, int limit)
{
    const qsizetype start = index;
    int value = 0;
    while (index < text.size() && isDigit(text[index])) {
        value = value * 10 + (text[index].unicode() - u'0');
        // Checked after each digit, so the value stays small and cannot overflow: with a limit of
        // 256, "300" is refused at its third digit.
        if (value > limit)
            return std::nullopt;
        ++index;
    }
    if (index == start)
        return std::nullopt;
    return value;
}

// Parses the placeholder whose '%' is at `start`; nothing when it is not one we fill.
std::optional<Placeholder> parsePlaceholder(QStringView text, qsizetype start)
{
    Placeholder placeholder;
    qsizetype index = start + 1;

    qsizetype afterPosition = index;
    // Tried on a copy of the index, since leading digits may be a flag and width instead: in
    // "%02d" the 2 is followed by 'd', not '$', so the digits are read again as zero flag and
    // width 2.
    if (const std::optional<int> number = readNumber(text, afterPosition, kMaxPosition);
        number && *number > 0 && afterPosition < text.size() && text[afterPosition] == u'$') {
        placeholder.position = *number;
        index = afterPosition + 1;
    }
    if (index < text.size() && text[index] == u'0') {
        placeholder.zeroPadded = true;
        ++index;
    }
    if (index < text.size() && isDigit(text[index])) {
        const std::optional<int> width = readNumber(text, index, kMaxWidth);
        if (!width)
            return std::nullopt;
        placeholder.width = *width;
    }
    // Length modifiers are skipped without effect, as an integer argument is read as qint64
    // whatever the text says.
    while (index < text.size() && (text[index] == u'l' || text[index] == u'q' || text[index] == u'z'))
        ++index;
    if (index >= text.size())
        return std::nullopt;
    const QChar conversion = text[index];
    if (conversion != u'@' && conversion != u'd' && conversion != u'i')
        return std::nullopt;
    placeholder.end = index + 1;
    return placeholder;
}

QString render(const FormatArgument& argument, const Placeholder& placeholder)
{
    // A width pads text on the left and never cuts it; the zero flag has no effect here.
    if (!argument.isInteger())
        return argument.text().rightJustified(placeholder.width, u' ');
    const qint64 number = argument.integer();
    // Adding one before negating keeps the smallest qint64 in range; its magnitude fits only in
    // quint64.
    QString digits = number < 0 ? QString::number(-(number + 1) + quint64(1)) : QString::number(number);
    const qsizetype signWidth = number < 0 ? 1 : 0;
    // The sign takes one column of the width: -42 under %05d pads "42" to "0042" and then becomes
    // "-0042", leaving nothing for the last padding to do.
    if (placeholder.zeroPadded)
        digits = digits.rightJustified(placeholder.width - signWidth, u'0');
    if (number < 0)
        digits.prepend(u'-');
    return digits.rightJustified(placeholder.width, u' ');
}

} // namespace

QString format(QStringView format, std::span<const FormatArgument> arguments)
{
    QString result;
    result.reserve(format.size());
    std::size_t nextSequential = 0;
    qsizetype index = 0;
    while (index < format.size()) {
        const qsizetype percent = format.indexOf(u'%', index);
        if (percent < 0) {
            result += format.mid(index);
            break;
        }
        result += format.mid(index, percent - index);
        if (percent + 1 < format.size() && format[percent + 1] == u'%') {
            result += u'%';
            index = percent + 2;
            continue;
        }
        const std::optional<Placeholder> placeholder = parsePlaceholder(format, percent);
        if (!placeholder) {
            result += u'%';
            index = percent + 1;
            continue;
        }
        // A positional placeholder leaves the sequential counter alone: "%2$@ %@" filled with a
        // and b gives "b a".
        const std::size_t argumentIndex
            = placeholder->position ? std::size_t(*placeholder->position - 1) : nextSequential++;
        if (argumentIndex < arguments.size())
            result += render(arguments[argumentIndex], *placeholder);
        else
            result += format.mid(percent, placeholder->end - percent);
        index = placeholder->end;
    }
    return result;
}

} // namespace quorvel::PrintfFormatter
