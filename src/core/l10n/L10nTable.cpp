/*
 * Fills each listed key's slot once, so later lookups are plain array reads.
 */
#include "core/l10n/L10nTable.h"

namespace quorvel {

L10nTable::L10nTable(std::initializer_list<std::initializer_list<L10nEntry>> lists)
{
    for (const std::initializer_list<L10nEntry>& list : lists) {
        for (const L10nEntry& entry : list) {
            std::optional<QString>& slot = m_texts[std::size_t(entry.key)];
            // Counts only a slot's first filling, so size() is the number of distinct keys.
            if (!slot)
                ++m_size;
            slot = QString::fromUtf8(entry.text);
        }
    }
}

} // namespace quorvel
