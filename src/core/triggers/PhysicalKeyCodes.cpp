/*
 * Translates between direct keys and key codes by scanning one table in both directions.
 */
#include "core/triggers/PhysicalKeyCodes.h"

#include <array>
#include <utility>

namespace quorvel::PhysicalKeyCodes {
namespace {

// Each character and each code occurs once, which keeps the two lookups inverse: "g" gives 42 and
// 42 gives "g". With a duplicate, the first row would win.
constexpr std::array<std::pair<char, quint8>, 36> directKeys { {
    { 'a', 38 },
    { 'b', 56 },
    { 'c', 54 },
    { 'd', 40 },
    { 'e', 26 },
    { 'f', 41 },
    { 'g', 42 },
    { 'h', 43 },
    { 'i', 31 },
    { 'j', 44 },
    { 'k', 45 },
    { 'l', 46 },
    { 'm', 58 },
    { 'n', 57 },
    { 'o', 32 },
    { 'p', 33 },
    { 'q', 24 },
    { 'r', 27 },
    { 's', 39 },
    { 't', 28 },
    { 'u', 30 },
    { 'v', 55 },
    { 'w', 25 },
    { 'x', 53 },
    { 'y', 29 },
    { 'z', 52 },
    { '1', 10 },
    { '2', 11 },
    { '3', 12 },
    { '4', 13 },
    { '5', 14 },
    { '6', 15 },
    { '7', 16 },
    { '8', 17 },
    { '9', 18 },
    { '0', 19 },
} };

} // namespace

std::optional<quint8> forDirectKey(const QString& key)
{
    // The size counts UTF-16 units, so an empty text, "f1" and a character made of a surrogate
    // pair all stop here.
    if (key.size() != 1)
        return std::nullopt;
    const char16_t character = key.at(0).toLower().unicode();
    for (const auto& [name, code] : directKeys) {
        if (character == static_cast<char16_t>(name))
            return code;
    }
    return std::nullopt;
}

// Modifier, Space and Escape codes have no row and give nothing.
std::optional<QString> directKey(quint8 keyCode)
{
    for (const auto& [name, code] : directKeys) {
        if (code == keyCode)
            return QString(QLatin1Char(name));
    }
    return std::nullopt;
}

} // namespace quorvel::PhysicalKeyCodes
