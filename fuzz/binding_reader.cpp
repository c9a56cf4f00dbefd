// Feeds arbitrary bytes to the bindings reader: it must never crash, and whatever it reads
// must survive a write and a second read unchanged.
#include "core/actions/ActionBinding.h"
#include "core/foundation/JsonReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const JsonReader::Result parsed
        = JsonReader::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!parsed.value || !parsed.value->isArray())
        return 0;
    const ActionBindingList::Decoded decoded = ActionBindingList::fromJson(parsed.value->toArray());
    const QByteArray written = ActionBindingList::prettyJson(decoded.bindings);
    const JsonReader::Result reread = JsonReader::parse(written);
    if (!reread.value || ActionBindingList::fromJson(reread.value->toArray()).bindings != decoded.bindings)
        std::abort();
    return 0;
}
