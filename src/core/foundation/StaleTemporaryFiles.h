#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace quorvel {

// A save killed midway (kill -9, power loss) leaves AtomicFile's temporary file beside its
// target. At start, while no other instance can be writing, those of our own folders are removed.
namespace StaleTemporaryFiles {
// True for names AtomicFile gives its temporary files: "<target>.tmp-<base-36 number>".
bool isTemporaryName(const QString& fileName);
// Removes the temporary files in `folder` last modified before `modifiedBefore`; returns the
// names removed. A missing folder removes nothing. Only regular files are touched.
QStringList remove(const QString& folder, const QDateTime& modifiedBefore);
} // namespace StaleTemporaryFiles

} // namespace quorvel
