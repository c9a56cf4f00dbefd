/*
 * Checks the one-line text form of a keyboard guard command, a kind and a hexadecimal id, by
 * writing commands and reading them back, and by offering lines that must be refused.
 */
#include "core/triggers/KeyboardGuardCommand.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(KeyboardGuardCommand, EachKindReadsBackAsWritten)
{
    using Kind = KeyboardGuardCommand::Kind;
    for (const Kind kind : { Kind::kill, Kind::unmap, Kind::forget }) {
        for (const std::uint32_t id : { 1u, 0x1a00003u, 0xffffffffu }) {
            char buffer[32];
            const std::string_view line = KeyboardGuardCommand::write(kind, id, buffer);
            // The written line ends in a newline, but parse expects the line without it, so it is
            // cut off first.
            ASSERT_EQ(line.back(), '\n');
            const std::optional<KeyboardGuardCommand> read
                = KeyboardGuardCommand::parse(line.substr(0, line.size() - 1));
            ASSERT_TRUE(read) << line;
            EXPECT_EQ(read->kind, kind);
            EXPECT_EQ(read->id, id);
        }
    }
}

TEST(KeyboardGuardCommand, AnythingElseIsNoCommand)
{
    // The id must be non-zero, without a prefix, and fit 32 bits: 100000000 in hexadecimal is
    // 2^32, one too many. Case and the single space count too.
    for (const std::string_view line : { "", "kill", "kill ", "kill 0", "kill 1a x", "kill -1",
             "kill 100000000", "Kill 1a", "kill  1a", "stop 1a", "unmap 0x1a" })
        EXPECT_FALSE(KeyboardGuardCommand::parse(line)) << line;
}
