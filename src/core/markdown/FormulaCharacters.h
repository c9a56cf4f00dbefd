#pragma once

#include <QString>

#include <vector>

namespace quorvel {

// A formula as the characters a reader sees (extended grapheme clusters), so that a letter with
// its accents is one character. Reading past the end gives an empty character.
class FormulaCharacters {
public:
    // Stops splitting after `limit` + 1 characters, so an over-long source costs no more than that.
    FormulaCharacters(const QString& source, qsizetype limit);

    bool exceedsLimit() const { return m_exceedsLimit; }
    qsizetype size() const { return qsizetype(m_starts.size()) - 1; }

    QStringView at(qsizetype index) const;
    // Whether the character at `index` is exactly `c`, nothing combined with it.
    bool is(qsizetype index, char16_t c) const { return index < size() && m_singleUnits[size_t(index)] == c; }
    // The first code point of the character at `index`, which decides its class; 0 past the end.
    char32_t firstScalar(qsizetype index) const;
    // Characters [first, end) as one text.
    QStringView span(qsizetype first, qsizetype end) const;

private:
    QStringView m_source;
    // Start of each character, then the end of the last one.
    std::vector<qsizetype> m_starts;
    // Each character that is a single code unit, for quick comparison; 0 for the others.
    std::vector<char16_t> m_singleUnits;
    bool m_exceedsLimit = false;
};

} // namespace quorvel
