/*
 * Holds either a string or a 64-bit integer, with implicit constructors so that plain values can
 * be passed where an argument is expected.
 */
#pragma once

#include <QString>

#include <concepts>
#include <variant>

namespace quorvel {

// One value filled into a printf-style text: a string or an integer.
class FormatArgument {
public:
    FormatArgument(const QString& text)
        : m_value(text)
    {
    }
    FormatArgument(const char* utf8)
        : m_value(QString::fromUtf8(utf8))
    {
    }
    // bool and char are integral too; without this constraint 'A' would be stored as 65.
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char>) FormatArgument(Integer number)
        : m_value(qint64(number))
    {
    }

    bool isInteger() const { return std::holds_alternative<qint64>(m_value); }
    // Check isInteger first: std::get throws when the other kind is held.
    qint64 integer() const { return std::get<qint64>(m_value); }
    const QString& text() const { return std::get<QString>(m_value); }

private:
    std::variant<QString, qint64> m_value;
};

} // namespace quorvel
