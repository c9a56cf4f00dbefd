// Feeds arbitrary bytes to the annotation document reader: it must never crash or run out of
// memory, and whatever it reads must survive a write and a second read unchanged.
#include "core/annotation/ScreenshotAnnotationJson.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const ScreenshotAnnotationJson::Decoded decoded = ScreenshotAnnotationJson::decode(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!decoded.document) {
        if (decoded.error.isEmpty()) // a refusal always says why
            std::abort();
        return 0;
    }
    const ScreenshotAnnotationJson::Decoded reread
        = ScreenshotAnnotationJson::decode(ScreenshotAnnotationJson::encode(*decoded.document));
    if (!reread.document || *reread.document != *decoded.document)
        std::abort();
    return 0;
}
