#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel {

// A day that carries a name, such as a holiday or the day a solar term begins. `date` is the start
// (00:00) of that day in China time.
struct NamedDay {
    QString name;
    QDateTime date;

    bool operator==(const NamedDay&) const = default;
};

} // namespace quorvel
