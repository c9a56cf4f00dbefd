// Feeds arbitrary bytes to the annotation library's index reader: it must never crash, every
// entry it keeps has a UUID-shaped id, and what it keeps survives a write and a second read.
#include "core/annotation/AnnotationLibraryIndex.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const AnnotationLibraryIndex::Read read = AnnotationLibraryIndex::read(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const AnnotationLibraryEntry& entry : read.entries) {
        if (!AnnotationLibraryEntry::isValidID(entry.id))
            std::abort();
    }
    const AnnotationLibraryIndex::Read reread
        = AnnotationLibraryIndex::read(AnnotationLibraryIndex::write(read.entries));
    if (reread.isDamaged() || reread.entries != read.entries)
        std::abort();
    return 0;
}
