// Feeds arbitrary bytes to the expiries.json reader: it must never crash, and whatever it
// accepts must write back to a file it reads again unchanged, so that a saved list can never
// become unreadable (and be set aside) at the next load.
#include "core/expiry/ExpiryStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const std::optional<QList<TrackedExpiry>> items
        = ExpiryStore::decode(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!items)
        return 0;
    const QByteArray written = ExpiryStore::encode(*items);
    const std::optional<QList<TrackedExpiry>> reread = ExpiryStore::decode(written);
    if (!reread || reread->size() != items->size() || ExpiryStore::encode(*reread) != written)
        std::abort();
    return 0;
}
