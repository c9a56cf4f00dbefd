// Feeds arbitrary lines to the decoders of what reaches Ombril over its sockets: the messages of
// the Markdown editor process and the request of a second launch. Neither may crash or hang; a
// line is either refused with a reason or decodes to a value whose encoding survives a trip.
#include "app/channel/MarkdownEditorMessage.h"
#include "core/shell/InstanceRequest.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const QByteArray line = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const MarkdownEditorMessage::Decoded decoded = MarkdownEditorMessage::decode(line);
    if (decoded.message.has_value() == !decoded.refusal.isEmpty())
        std::abort();
    if (decoded.message) {
        // What goes over the socket decodes again, and from then on stays the same line (an
        // address or a path may be spelled differently from the line it came in, but only once).
        const QByteArray encoded = decoded.message->encoded();
        const std::optional<MarkdownEditorMessage> again
            = MarkdownEditorMessage::decode(encoded.chopped(1)).message;
        if (!encoded.endsWith('\n') || !again)
            std::abort();
        const QByteArray settled = again->encoded();
        const std::optional<MarkdownEditorMessage> third
            = MarkdownEditorMessage::decode(settled.chopped(1)).message;
        if (!third || third->encoded() != settled)
            std::abort();
    }

    if (const std::optional<InstanceRequest> request = InstanceRequest::decode(line)) {
        const QByteArray encoded = request->encoded();
        if (!encoded.endsWith('\n') || InstanceRequest::decode(encoded) != request)
            std::abort();
    }
    return 0;
}
