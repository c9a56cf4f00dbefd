#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace quorvel {

// The stored name of one case of an enumeration.
template <typename Enum> struct EnumCase {
    Enum value;
    const char* name;
};

// Specialised next to each enumeration stored by case name:
//   template <> struct EnumCases<E> { static constexpr std::array<EnumCase<E>, N> cases{...}; };
// with the cases in declaration order.
template <typename Enum> struct EnumCases;

// Every case, in declaration order.
template <typename Enum> constexpr auto allCases()
{
    constexpr auto& cases = EnumCases<Enum>::cases;
    std::array<Enum, cases.size()> values {};
    for (std::size_t i = 0; i < cases.size(); ++i)
        values[i] = cases[i].value;
    return values;
}

template <typename Enum> QString storedName(Enum value)
{
    for (const EnumCase<Enum>& entry : EnumCases<Enum>::cases) {
        if (entry.value == value)
            return QLatin1StringView(entry.name);
    }
    return {};
}

// Exact: another letter case or surrounding spaces name no case.
template <typename Enum> std::optional<Enum> fromStoredName(QStringView name)
{
    for (const EnumCase<Enum>& entry : EnumCases<Enum>::cases) {
        if (name == QLatin1StringView(entry.name))
            return entry.value;
    }
    return std::nullopt;
}

} // namespace quorvel
