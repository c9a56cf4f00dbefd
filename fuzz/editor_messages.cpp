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
        // What goes over the socket again is the same line (an address may be spelled
        // differently from the line it came in, but only the first time).
        const QByteArray encoded = decoded.message->encoded();
        const std::optional<MarkdownEditorMessage> again
            = MarkdownEditorMessage::decode(encoded.chopped(1)).message;
        if (!encoded.endsWith('\n') || !again || again->encoded() != encoded)
            std::abort();
    }

    if (const std::optional<InstanceRequest> request = InstanceRequest::decode(line)) {
        const QByteArray encoded = request->encoded();
        if (!encoded.endsWith('\n') || InstanceRequest::decode(encoded) != request)
            std::abort();
    }
    return 0;
}
