#pragma once

#include <variant>

namespace quorvel {

// What a digit key does while the user types a search: run the row with that number, or type
// the digit.
struct SearchNumberKeyIntent {
    struct RunResult {
        int index; // zero-based row
        friend bool operator==(const RunResult&, const RunResult&) = default;
    };
    struct InsertDigit {
        friend bool operator==(const InsertDigit&, const InsertDigit&) = default;
    };

    std::variant<RunResult, InsertDigit> value;

    static SearchNumberKeyIntent runResult(int index) { return { RunResult { index } }; }
    static SearchNumberKeyIntent insertDigit() { return { InsertDigit {} }; }

    friend bool operator==(const SearchNumberKeyIntent&, const SearchNumberKeyIntent&) = default;
};

} // namespace quorvel
