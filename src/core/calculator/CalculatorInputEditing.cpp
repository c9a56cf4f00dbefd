/*
 * Computes what a key press does to the field's text without touching a widget: field state goes
 * in, new text and insertion point come out. Most keys end in replaceSelection, which clamps the
 * selection and puts the insertion point behind the inserted text. The keys differ in what they
 * check first, for example whether the number already has a point or an operator is already
 * pending.
 */
#include "core/calculator/CalculatorInputEditing.h"

#include <QTextBoundaryFinder>

namespace quorvel {
namespace {

constexpr QStringView operatorCharacters = u"+＋-−－*×/÷";
constexpr QChar asciiMinus = u'-';
constexpr QChar minusSign = u'−';

bool isNumberCharacter(QChar c)
{
    return c.isDigit() || c == u'.';
}

} // namespace

bool CalculatorInputEditing::isOperator(QChar c)
{
    return operatorCharacters.contains(c);
}

bool CalculatorInputEditing::isOperatorOrOpeningParenthesis(QChar c)
{
    return c == u'(' || isOperator(c);
}

CalculatorInputEditing::Field CalculatorInputEditing::clamped(Field field)
{
    const qsizetype size = field.text.size();
    if (field.selectionStart < 0 || field.selectionLength < 0
        || field.selectionStart + field.selectionLength > size)
        return { field.text, size, 0 };
    return field;
}

CalculatorInputEditing::Edit CalculatorInputEditing::replaceSelection(const Field& field, const QString& with)
{
    const Field safe = clamped(field);
    QString text = safe.text;
    text.replace(safe.selectionStart, safe.selectionLength, with);
    return { text, safe.selectionStart + with.size() };
}

std::optional<CalculatorInputEditing::Edit> CalculatorInputEditing::digit(const Field& field, QChar digit)
{
    return replaceSelection(field, QString(digit));
}

std::optional<CalculatorInputEditing::Edit> CalculatorInputEditing::decimalPoint(const Field& field)
{
    const Field safe = clamped(field);
    if (safe.selectionLength > 0)
        return replaceSelection(safe, QStringLiteral("."));
    const QStringView before = QStringView(safe.text).left(safe.selectionStart);
    // Walks back to the operator or parenthesis that opens the current number, so "1.5+2" still
    // accepts a point at its end while "1.5" does not.
    qsizetype numberStart = before.size();
    while (numberStart > 0 && !isOperatorOrOpeningParenthesis(before[numberStart - 1]))
        --numberStart;
    if (before.mid(numberStart).contains(u'.'))
        return std::nullopt;
    // At the start, or directly after an operator or "(", the point brings its own zero: "3+"
    // becomes "3+0.".
    const bool startsNumber = before.isEmpty() || isOperatorOrOpeningParenthesis(before.back());
    return replaceSelection(safe, startsNumber ? QStringLiteral("0.") : QStringLiteral("."));
}

std::optional<CalculatorInputEditing::Edit> CalculatorInputEditing::binaryOperator(
    const Field& field, QChar op, bool hasCommittedValue)
{
    const Field safe = clamped(field);
    if (safe.selectionLength > 0)
        return replaceSelection(safe, QString(op));
    const QString& text = safe.text;
    // The old length stays right as the cursor because one unit replaces one: "12+" with × gives
    // "12×", cursor 3.
    if (!text.isEmpty() && isOperator(text.back())) {
        // Another operator changes the pending one, wherever the insertion point is.
        return Edit { text.left(text.size() - 1) + op, text.size() };
    }
    // On an empty field only the U+2212 minus can begin a negative number; other operators need a
    // left operand.
    if (!text.isEmpty() || op == minusSign)
        return replaceSelection(safe, QString(op));
    if (!hasCommittedValue)
        return std::nullopt;
    const QString continued = QStringLiteral("ans") + op;
    return Edit { continued, continued.size() };
}

CalculatorInputEditing::Edit CalculatorInputEditing::clear()
{
    return { QString(), 0 };
}

std::optional<CalculatorInputEditing::Edit> CalculatorInputEditing::backspace(const Field& field)
{
    const Field safe = clamped(field);
    if (safe.selectionLength > 0)
        return replaceSelection(safe, QString());
    if (safe.selectionStart == 0)
        return std::nullopt;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, safe.text);
    graphemes.setPosition(safe.selectionStart);
    qsizetype previous = graphemes.toPreviousBoundary();
    // toPreviousBoundary gives -1 when it finds no boundary; one UTF-16 unit is deleted then.
    if (previous < 0)
        previous = safe.selectionStart - 1;
    return replaceSelection({ safe.text, previous, safe.selectionStart - previous }, QString());
}

// Works on the number at the end of the text and ignores the selection; the insertion point lands
// directly before that number, or at the end when a bare "-" was added.
std::optional<CalculatorInputEditing::Edit> CalculatorInputEditing::toggleSign(const Field& field)
{
    const QString& text = field.text;
    if (text.isEmpty())
        return Edit { QString(asciiMinus), 1 };
    // "5%" is scanned from before the percent sign, so it becomes "-5%".
    qsizetype numberEnd = text.size();
    if (text.back() == u'%')
        --numberEnd;
    qsizetype numberStart = numberEnd;
    while (numberStart > 0 && isNumberCharacter(text[numberStart - 1]))
        --numberStart;
    if (numberStart == numberEnd) {
        if (!isOperatorOrOpeningParenthesis(text.back()))
            return std::nullopt;
        return Edit { text + asciiMinus, text.size() + 1 };
    }
    // A minus counts as a sign only at the start or after an operator or "(". In "3-5" it
    // subtracts, so the key gives "3--5"; pressed again, it finds the second minus preceded by an
    // operator and returns to "3-5".
    const qsizetype signAt = numberStart - 1;
    const bool hasSign = signAt >= 0 && (text[signAt] == asciiMinus || text[signAt] == minusSign)
        && (signAt == 0 || isOperatorOrOpeningParenthesis(text[signAt - 1]));
    if (hasSign)
        return replaceSelection({ text, signAt, 1 }, QString());
    return replaceSelection({ text, numberStart, 0 }, QString(asciiMinus));
}

std::optional<CalculatorInputEditing::Edit> CalculatorInputEditing::percent(const Field& field)
{
    const Field safe = clamped(field);
    if (safe.selectionLength > 0)
        return replaceSelection(safe, safe.text.mid(safe.selectionStart, safe.selectionLength) + u'%');
    if (safe.text.isEmpty())
        return std::nullopt;
    const QChar last = safe.text.back();
    if (!isNumberCharacter(last) && last != u')')
        return std::nullopt;
    return replaceSelection(safe, QStringLiteral("%"));
}

} // namespace quorvel
