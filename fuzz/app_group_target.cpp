// Feeds arbitrary text to the group member decoder: it must never crash, and whatever members it
// reads must survive an encode and a second decode unchanged.
#include "core/actions/AppGroupTarget.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const QString target
        = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList members = AppGroupTarget::decode(target);
    for (const QString& member : members) {
        if (member.trimmed().isEmpty())
            std::abort();
    }
    if (AppGroupTarget::decode(AppGroupTarget::encode(members)) != members)
        std::abort();
    return 0;
}
