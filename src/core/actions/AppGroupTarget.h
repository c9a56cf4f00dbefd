#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// The members of an application or link group, packed into a binding's single `target` as a
// compact JSON array of strings (a slash written "\/"), in the user's order.
namespace AppGroupTarget {

QString encode(const QStringList& members);

// Members in order without the blank ones, each exactly as stored. Text that is not a JSON array
// of strings is taken as one member, trimmed; blank text gives no member.
QStringList decode(const QString& target);

} // namespace AppGroupTarget
} // namespace quorvel
