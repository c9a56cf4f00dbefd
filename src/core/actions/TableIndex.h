#pragma once

#include <QHash>
#include <QList>

#include <type_traits>

namespace quorvel {

// Pointers to the rows of a fixed table by key. The table must outlive the index: every caller
// indexes a table built once for the whole process.
template <typename Row, typename KeyOf> auto indexRows(const QList<Row>& rows, KeyOf keyOf)
{
    QHash<std::decay_t<decltype(keyOf(rows.first()))>, const Row*> index;
    index.reserve(rows.size());
    for (const Row& row : rows)
        index.insert(keyOf(row), &row);
    return index;
}

} // namespace quorvel
