#pragma once

#include <QDateTime>

namespace quorvel::testing {

// The moment the quota tests read their logs and windows at.
inline const QDateTime noon = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);

} // namespace quorvel::testing
