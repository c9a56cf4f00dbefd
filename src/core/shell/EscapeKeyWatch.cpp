#include "core/shell/EscapeKeyWatch.h"

namespace quorvel {

// Out of line, so that the class's tables are made here once rather than in every user.
EscapeKeyWatch::~EscapeKeyWatch() = default;

} // namespace quorvel
