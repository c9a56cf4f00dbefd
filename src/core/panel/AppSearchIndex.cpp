#include "panel/AppSearchIndex.h"

#include "panel/Pinyin.h"

#include <algorithm>

namespace quorvel {
namespace {

// Separates keys in the shared buffer; no name or query that reaches the index holds it.
constexpr QChar keySeparator = QChar(0);

bool anyEquals(const QStringList& keys, const QString& query)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& key) { return key == query; });
}

bool anyStartsWith(const QStringList& keys, const QString& query)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& key) { return key.startsWith(query); });
}

bool anyContains(const QStringList& keys, const QString& query)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& key) { return key.contains(query); });
}

QStringList distinct(QStringList keys)
{
    keys.removeDuplicates();
    return keys;
}

} // namespace

AppSearchIndex::AppSearchIndex(const QList<Entry>& apps)
{
    m_indexed.reserve(apps.size());
    m_keyStarts.reserve(apps.size() + 1);
    for (const Entry& app : apps) {
        Indexed indexed { app, {}, {}, {} };
        // Unlike a query, a name is not trimmed.
        indexed.lowerName = app.name.toLower().normalized(QString::NormalizationForm_C).remove(keySeparator);
        for (const Pinyin::Romanization& romanization : Pinyin::romanizations(app.name)) {
            indexed.fullPinyin.append(romanization.full);
            indexed.initials.append(romanization.initials);
        }
        indexed.initials = distinct(indexed.initials);
        appendKeys(indexed);
        m_indexed.push_back(std::move(indexed));
    }
    m_keyStarts.push_back(m_keys.size());
}

void AppSearchIndex::appendKeys(const Indexed& indexed)
{
    m_keyStarts.push_back(m_keys.size());
    m_keys += indexed.lowerName;
    m_keys += keySeparator;
    for (const QStringList* keys : { &indexed.fullPinyin, &indexed.initials }) {
        for (const QString& key : *keys) {
            m_keys += key;
            m_keys += keySeparator;
        }
    }
}

QString AppSearchIndex::normalizedQuery(const QString& query)
{
    return query.trimmed().toLower().normalized(QString::NormalizationForm_C);
}

int AppSearchIndex::score(qsizetype position, const QString& q) const
{
    const Indexed& indexed = m_indexed.at(position);
    if (q == indexed.lowerName || anyEquals(indexed.fullPinyin, q) || anyEquals(indexed.initials, q))
        return 100;
    if (indexed.lowerName.startsWith(q))
        return 80;
    if (anyStartsWith(indexed.fullPinyin, q))
        return 70;
    if (anyStartsWith(indexed.initials, q))
        return 60;
    if (indexed.lowerName.contains(q))
        return 40;
    if (anyContains(indexed.fullPinyin, q))
        return 30;
    if (anyContains(indexed.initials, q))
        return 20;
    return 0;
}

// Every hit contains the query in one of its keys, so one scan of the shared buffer finds the
// only entries worth scoring.
QList<qsizetype> AppSearchIndex::candidates(const QString& q) const
{
    QList<qsizetype> found;
    if (q.contains(keySeparator)) {
        // A query holding the separator could match across keys; it matches no key at all.
        return found;
    }
    qsizetype from = 0;
    while ((from = m_keys.indexOf(q, from)) >= 0) {
        const auto next = std::upper_bound(m_keyStarts.cbegin(), m_keyStarts.cend(), from);
        found.append(qsizetype(next - m_keyStarts.cbegin()) - 1);
        from = *next;
    }
    return found;
}

QList<AppSearchIndex::Entry> AppSearchIndex::search(const QString& query, int limit) const
{
    const QString q = normalizedQuery(query);
    if (q.isEmpty() || limit <= 0)
        return {};
    struct Hit {
        int score;
        qsizetype position;
    };
    std::vector<Hit> hits;
    for (const qsizetype position : candidates(q)) {
        if (const int value = score(position, q); value > 0)
            hits.push_back({ value, position });
    }
    const auto better = [](const Hit& a, const Hit& b) {
        return a.score != b.score ? a.score > b.score : a.position < b.position;
    };
    const auto kept = hits.begin() + std::min<qsizetype>(limit, qsizetype(hits.size()));
    std::partial_sort(hits.begin(), kept, hits.end(), better);
    QList<Entry> results;
    for (auto hit = hits.begin(); hit != kept; ++hit)
        results.append(m_indexed.at(hit->position).entry);
    return results;
}

} // namespace quorvel
