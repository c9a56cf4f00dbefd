#pragma once

#include "core/actions/EnumCases.h"

#include <QString>

#include <optional>

namespace quorvel {

// The case that an absent or unrecognised stored text of a setting reads as. Specialised next
// to each setting enumeration: template <> struct ChoiceFallback<E> { static constexpr E value = …; };
template <typename Enum> struct ChoiceFallback;

// Reads a stored setting text: the exact case name, anything else the fallback.
template <typename Enum> Enum choiceFromStored(const std::optional<QString>& stored)
{
    if (!stored)
        return ChoiceFallback<Enum>::value;
    return fromStoredName<Enum>(*stored).value_or(ChoiceFallback<Enum>::value);
}

} // namespace quorvel
