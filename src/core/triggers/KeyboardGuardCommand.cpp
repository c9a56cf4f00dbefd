/*
 * Converts guard commands to and from their one-line text form. Both directions use the same word
 * table, so a word added there is known to the parser and the writer at once. The writer ends its
 * line with a newline but the parser rejects one, so a reader must cut it off before parsing.
 */
#include "core/triggers/KeyboardGuardCommand.h"

#include <charconv>
#include <cstring>

namespace quorvel {
namespace {

struct CommandWord {
    KeyboardGuardCommand::Kind kind;
    std::string_view text;
};

constexpr CommandWord commandWords[] = { { KeyboardGuardCommand::Kind::kill, "kill" },
    { KeyboardGuardCommand::Kind::unmap, "unmap" }, { KeyboardGuardCommand::Kind::forget, "forget" } };

} // namespace

std::optional<KeyboardGuardCommand> KeyboardGuardCommand::parse(std::string_view line)
{
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = line.substr(0, space);
    const std::string_view number = line.substr(space + 1);
    for (const CommandWord& word : commandWords) {
        if (word.text != name)
            continue;
        std::uint32_t id = 0;
        // The whole rest must be hexadecimal digits that fit 32 bits: "kill 1a" gives id 26, while
        // "kill 0x1a" stops at the x and gives nothing.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id, 16);
        // Resource id 0 is None: nothing to act on.
        if (error != std::errc() || end != number.data() + number.size() || id == 0)
            return std::nullopt;
        return KeyboardGuardCommand { word.kind, id };
    }
    return std::nullopt;
}

std::string_view KeyboardGuardCommand::write(Kind kind, std::uint32_t id, char (&buffer)[32])
{
    std::string_view name;
    for (const CommandWord& word : commandWords) {
        if (word.kind == kind)
            name = word.text;
    }
    // The longest line is "forget", a space, eight digits and the newline, 16 of the 32 bytes. The
    // returned view points into the caller's buffer, which must outlive it, and no zero byte ends
    // the text.
    std::memcpy(buffer, name.data(), name.size());
    char* position = buffer + name.size();
    *position++ = ' ';
    // The end is one byte short to keep room for the newline.
    position = std::to_chars(position, buffer + sizeof buffer - 1, id, 16).ptr;
    *position++ = '\n';
    return { buffer, static_cast<std::size_t>(position - buffer) };
}

} // namespace quorvel
