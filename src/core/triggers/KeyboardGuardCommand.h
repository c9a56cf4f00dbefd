#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// One line ombril writes to its keyboard guard: "kill <id>" names a resource of a connection whose
// grabs freeze the keyboard (the guard ends that connection), "unmap <id>" a window that holds an
// active keyboard grab (the guard unmaps it, which ends the grab), "forget <id>" withdraws either.
// Ids are hexadecimal X resource ids.
struct KeyboardGuardCommand {
    enum class Kind { kill, unmap, forget };

    Kind kind;
    std::uint32_t id;

    // Nothing for a line that is not one of the three.
    static std::optional<KeyboardGuardCommand> parse(std::string_view line);
    // The line for it, newline included.
    static std::string_view write(Kind kind, std::uint32_t id, char (&buffer)[32]);
};

} // namespace quorvel
