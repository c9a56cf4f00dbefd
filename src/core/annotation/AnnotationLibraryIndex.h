#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorvel {

// Reading "index.json" of the annotation library. One bad element must not cost the user the
// whole library, so elements are read one by one: bad ones, and repeats of an id already read,
// are dropped and counted, and the rest is kept in stored order.
namespace AnnotationLibraryIndex {

// More than a library of 50 unpinned entries ever holds, even with thousands pinned.
constexpr qsizetype maximumEntryCount = 100000;

struct Read {
    QList<AnnotationLibraryEntry> entries;
    qsizetype droppedCount = 0;
    bool unreadable = false; // not a JSON array at all, or too long to be ours
    QString error; // the first problem met; empty when the index is whole
    bool isDamaged() const { return unreadable || droppedCount > 0; }
};

Read read(const QByteArray& bytes);
// Compact, in stored order.
QByteArray write(const QList<AnnotationLibraryEntry>& entries);

} // namespace AnnotationLibraryIndex

} // namespace quorvel
