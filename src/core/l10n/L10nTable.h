#pragma once

#include "core/l10n/L10nEntry.h"
#include "core/l10n/L10nKey.h"

#include <QString>

#include <array>
#include <initializer_list>
#include <optional>

namespace quorvel {

// The texts of one language, addressed by key. Immutable once built.
class L10nTable {
public:
    // Every key may occur at most once across the lists (checked where the lists are defined).
    explicit L10nTable(std::initializer_list<std::initializer_list<L10nEntry>> lists);

    // Nothing when the language has no text for the key.
    const std::optional<QString>& text(L10nKey key) const { return m_texts[std::size_t(key)]; }
    bool contains(L10nKey key) const { return text(key).has_value(); }
    std::size_t size() const { return m_size; }

private:
    std::array<std::optional<QString>, kL10nKeyCount> m_texts;
    std::size_t m_size = 0;
};

} // namespace quorvel
