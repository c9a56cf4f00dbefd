/*
 * Checks the buffer that cuts a byte stream into lines and enforces a maximum line length, with
 * frames taken out by repeated calls to next.
 */
#include "core/quota/LineFrameBuffer.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {
// Every frame until none or an overflow, which is reported as "<overflow>".
QList<QByteArray> drain(LineFrameBuffer& frames)
{
    QList<QByteArray> result;
    QByteArray frame;
    for (;;) {
        const LineFrameBuffer::Next next = frames.next(frame);
        if (next == LineFrameBuffer::Next::none)
            return result;
        if (next == LineFrameBuffer::Next::overflow) {
            result.append("<overflow>");
            return result;
        }
        result.append(frame);
    }
}
} // namespace

TEST(LineFrameBuffer, JoinsPiecesAndHoldsTheLimit)
{
    LineFrameBuffer frames(8);
    EXPECT_TRUE(frames.append("{\"a\""));
    EXPECT_TRUE(drain(frames).isEmpty());
    // Completes the seven-byte first line; the empty line is a frame too, and "xy" waits for its
    // line feed.
    EXPECT_TRUE(frames.append(":1}\n\nxy"));
    EXPECT_EQ(drain(frames), QList<QByteArray>({ "{\"a\":1}", "" }));
    EXPECT_EQ(frames.pendingBytes(), 2);

    LineFrameBuffer exact(8);
    EXPECT_TRUE(exact.append("12345678\n"));
    EXPECT_EQ(drain(exact), QList<QByteArray>({ "12345678" }));
    // The line feed does not count towards the limit: eight bytes fit, and the ninth is refused.
    EXPECT_TRUE(exact.append("12345678"));
    EXPECT_FALSE(exact.append("9"));

    LineFrameBuffer longLine(8);
    // The append succeeds despite the long line, so that "ok" can still be taken before the
    // overflow is reported.
    EXPECT_TRUE(longLine.append("ok\n123456789\nz"));
    EXPECT_EQ(drain(longLine), QList<QByteArray>({ "ok", "<overflow>" }));

    LineFrameBuffer tail(8);
    EXPECT_TRUE(tail.append("ok\n123456789"));
    EXPECT_EQ(drain(tail), QList<QByteArray>({ "ok", "<overflow>" }));
}
