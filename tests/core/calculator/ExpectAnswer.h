#pragma once

#include "core/calculator/CalculatorResult.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel {

// One row of a table of answers; the value may differ from the expected one in its last bits.
inline void expectAnswer(const std::optional<CalculatorResult>& result, CalculatorResult::Kind kind,
    const char16_t* display, const char16_t* copy, double value)
{
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, kind);
    EXPECT_EQ(result->expressionDisplay, QString::fromUtf16(display));
    EXPECT_EQ(result->copyText, QString::fromUtf16(copy));
    ASSERT_TRUE(result->value);
    EXPECT_DOUBLE_EQ(*result->value, value);
}

} // namespace quorvel
