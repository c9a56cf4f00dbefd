#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace quorvel {

// The text of the optional date item: "12/14 周一 · 冬月十五", always in this Chinese form.
namespace MenuBarDate {
QString label(const QDateTime& instant, const QTimeZone& timeZone);
} // namespace MenuBarDate

} // namespace quorvel
