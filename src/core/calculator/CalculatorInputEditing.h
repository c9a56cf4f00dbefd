#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// The calculator window's editing keys as text changes: each takes the field's text and selection
// and gives the new text with the insertion point, or nothing when the key does not apply there.
// Positions and lengths are in UTF-16 units; a selection of length 0 is the insertion point.
class CalculatorInputEditing {
public:
    struct Field {
        QString text;
        qsizetype selectionStart = 0;
        qsizetype selectionLength = 0;
    };
    struct Edit {
        QString text;
        qsizetype cursor = 0;
        bool operator==(const Edit&) const = default;
    };

    CalculatorInputEditing() = delete;

    static std::optional<Edit> digit(const Field& field, QChar digit);
    static std::optional<Edit> decimalPoint(const Field& field);
    // `op` is one of "÷", "×", "−", "＋"; an operator on an empty field continues from "ans" when
    // a committed value exists.
    static std::optional<Edit> binaryOperator(const Field& field, QChar op, bool hasCommittedValue);
    static Edit clear();
    // Deletes the selection, else the whole user-perceived character before the insertion point.
    static std::optional<Edit> backspace(const Field& field);
    static std::optional<Edit> toggleSign(const Field& field);
    static std::optional<Edit> percent(const Field& field);

    // The field's selection made safe: one that reaches past the text becomes the end.
    static Field clamped(Field field);

private:
    static Edit replaceSelection(const Field& field, const QString& with);
    static bool isOperator(QChar c);
    static bool isOperatorOrOpeningParenthesis(QChar c);
};

} // namespace quorvel
