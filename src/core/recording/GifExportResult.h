#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// The GIF written, or why there is none.
struct GifExportResult {
    QString path;
    std::optional<QString> error;
};

} // namespace quorvel
