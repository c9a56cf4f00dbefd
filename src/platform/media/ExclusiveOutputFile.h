#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// A new output file created with O_EXCL: a taken name moves on to " 2", " 3"…, so an existing
// file is never opened, truncated or later removed by mistake.
struct ExclusiveOutputFile {
    QString path;
    // Open for writing; the caller owns it. -1 with an error.
    int descriptor = -1;
    std::optional<QString> error;

    static ExclusiveOutputFile create(const QString& folder, const QString& fileName);
};

} // namespace quorvel
