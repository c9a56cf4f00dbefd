/*
 * Answers a query with one substring scan over a single buffer that holds the names, full pinyin
 * and initials of the applications. The constructor appends the keys entry by entry, along with a
 * table of where each key lies and whose it is. The scan relies on that order to map a match to
 * its key and to merge an application's matches into one hit. A search then ranks the hits of the
 * whole buffer, while score scans the bytes of one entry.
 */
#include "core/panel/AppSearchIndex.h"

#include "core/panel/Pinyin.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace quorvel {
namespace {

// Separates keys in the buffer; no key and no searchable query holds it.
constexpr char keySeparator = '\0';

QString normalized(const QString& text)
{
    // Composed after lower-casing, so a letter typed as base plus accent has the same bytes as its
    // single-character form.
    return text.toLower().normalized(QString::NormalizationForm_C);
}

std::string queryBytes(const QString& query)
{
    return normalized(query.trimmed()).toStdString();
}

int ruleScore(bool equal, bool prefix, int equalScore, int prefixScore, int containsScore)
{
    // Equality is tested first, because a match that fills the key also begins it.
    return equal ? equalScore : prefix ? prefixScore : containsScore;
}

} // namespace

AppSearchIndex::AppSearchIndex(const QList<Entry>& apps)
    : m_entries(apps)
{
    m_firstKeyOfEntry.reserve(apps.size() + 1);
    m_keyTable.reserve(apps.size() * 4);
    m_keys.reserve(apps.size() * 96);
    for (qsizetype position = 0; position < apps.size(); ++position) {
        const auto entry = std::uint32_t(position);
        m_firstKeyOfEntry.push_back(m_keyTable.size());
        const QString& name = apps.at(position).name;
        // Unlike a query, a name is not trimmed.
        addKey(normalized(name), KeyKind::name, entry);
        QSet<QString> initials;
        for (const Pinyin::Romanization& romanization : Pinyin::romanizations(name)) {
            addKey(romanization.full, KeyKind::fullPinyin, entry);
            // Romanizations with different full pinyin can share their initials, which need one
            // key only.
            if (!initials.contains(romanization.initials)) {
                initials.insert(romanization.initials);
                addKey(romanization.initials, KeyKind::initials, entry);
            }
        }
    }
    // The extra element closes the last entry's range, so score can read position + 1 for it too.
    m_firstKeyOfEntry.push_back(m_keyTable.size());
}

void AppSearchIndex::addKey(const QString& text, KeyKind kind, std::uint32_t entry)
{
    const auto begin = std::uint32_t(m_keys.size());
    std::string bytes = text.toStdString();
    std::erase(bytes, keySeparator);
    m_keys += bytes;
    // The end leaves out the separator: a first key "abc" spans 0 to 3 and the next one begins at
    // 4.
    m_keyTable.push_back({ begin, std::uint32_t(m_keys.size()), entry, kind });
    m_keys += keySeparator;
}

std::vector<AppSearchIndex::Hit> AppSearchIndex::hits(
    const std::string& needle, std::size_t from, std::size_t to, std::size_t firstKey) const
{
    std::vector<Hit> found;
    // A needle with a separator in it could match across two keys, and an empty one would match
    // everywhere.
    if (needle.empty() || needle.find(keySeparator) != std::string::npos)
        return found;
    // Matches come in rising order, so the key index only moves forward. With keys "abc" at 0 to 3
    // and "abd" at 4 to 7, "ab" first ends at 2, inside key 0, then at 6, which is past 3 and
    // moves on to key 1.
    std::size_t key = firstKey;
    std::size_t at = from;
    while (at < to) {
        const void* match = memmem(m_keys.data() + at, to - at, needle.data(), needle.size());
        if (!match)
            break;
        const std::size_t begin = static_cast<const char*>(match) - m_keys.data();
        const std::size_t end = begin + needle.size();
        // No occurrence crosses a separator, so the first key ending at or after it holds it.
        while (m_keyTable[key].end < end)
            ++key;
        const Key& holder = m_keyTable[key];
        const bool equal = begin == holder.begin && end == holder.end;
        const bool prefix = begin == holder.begin;
        int score = 0;
        switch (holder.kind) {
        case KeyKind::name:
            score = ruleScore(equal, prefix, 100, 80, 40);
            break;
        case KeyKind::fullPinyin:
            score = ruleScore(equal, prefix, 100, 70, 30);
            break;
        case KeyKind::initials:
            score = ruleScore(equal, prefix, 100, 60, 20);
            break;
        }
        // The keys of an entry are adjacent, so looking at the last hit is enough: a name prefix
        // of 80 followed by equal initials of 100 leaves one hit of 100.
        if (!found.empty() && found.back().position == holder.entry)
            found.back().score = std::max(found.back().score, score);
        else
            found.push_back({ score, holder.entry });
        // One byte on, so overlapping matches are seen too: "ana" in the name "anana" scores 80,
        // then 40, and 80 stays.
        at = begin + 1;
    }
    return found;
}

int AppSearchIndex::score(qsizetype position, const QString& query) const
{
    if (position < 0 || position >= m_entries.size())
        return 0;
    const std::size_t firstKey = m_firstKeyOfEntry[position];
    const std::size_t lastKey = m_firstKeyOfEntry[position + 1];
    if (firstKey == lastKey)
        return 0;
    const std::vector<Hit> found
        = hits(queryBytes(query), m_keyTable[firstKey].begin, m_keyTable[lastKey - 1].end, firstKey);
    return found.empty() ? 0 : found.front().score;
}

QList<AppSearchIndex::Entry> AppSearchIndex::search(const QString& query, int limit) const
{
    if (limit <= 0 || m_keyTable.empty())
        return {};
    std::vector<Hit> found = hits(queryBytes(query), 0, m_keys.size(), 0);
    const auto better = [](const Hit& a, const Hit& b) {
        // The position decides ties, since partial_sort does not keep the order of equal elements.
        return a.score != b.score ? a.score > b.score : a.position < b.position;
    };
    const auto kept = found.begin() + std::min<qsizetype>(limit, qsizetype(found.size()));
    std::partial_sort(found.begin(), kept, found.end(), better);
    QList<Entry> results;
    results.reserve(kept - found.begin());
    for (auto hit = found.begin(); hit != kept; ++hit)
        results.append(m_entries.at(hit->position));
    return results;
}

} // namespace quorvel
