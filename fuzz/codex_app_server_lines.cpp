// Feeds arbitrary bytes, in arbitrary pieces, to the app-server's line framing and every line to
// the message and session-log parsers: nothing may crash or hang, no line may exceed the
// frame limit, and every signal must carry percentages a level can be taken from.
#include "core/quota/CodexAppServerQuotaParser.h"
#include "core/quota/CodexQuotaReader.h"
#include "core/quota/LineFrameBuffer.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>

namespace {

void checkSignal(const std::optional<quorvel::QuotaSignal>& signal)
{
    if (!signal)
        return;
    for (const std::optional<double>& percent : { signal->usedPercent, signal->weeklyUsedPercent }) {
        if (percent && !(std::isfinite(*percent) && *percent >= 0 && *percent <= 100))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    if (size < 1)
        return 0;
    // The first byte sets the size of the pieces the stream arrives in.
    const size_t piece = 1 + data[0] % 64;
    constexpr qsizetype limit = 4096;
    LineFrameBuffer frames(limit);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1765700000, Qt::UTC);
    for (size_t offset = 1; offset < size; offset += piece) {
        const size_t length = std::min(piece, size - offset);
        if (!frames.append(QByteArray(reinterpret_cast<const char*>(data + offset), qsizetype(length))))
            return 0;
        QByteArray frame;
        for (;;) {
            const LineFrameBuffer::Next next = frames.next(frame);
            if (next == LineFrameBuffer::Next::overflow || next == LineFrameBuffer::Next::none)
                break;
            if (frame.size() > limit || frame.contains('\n'))
                std::abort();
            checkSignal(CodexAppServerQuotaParser::parse(frame, at));
            checkSignal(CodexQuotaReader::parseRateLimitLine(QString::fromUtf8(frame)));
        }
        if (frames.pendingBytes() > limit + qsizetype(piece))
            std::abort();
    }
    return 0;
}
