#include "core/panel/Pinyin.h"

#include "core/panel/HanReadings.h"
#include "core/panel/PanelSearchText.h"

#include <QSet>

namespace quorvel::Pinyin {
namespace {

// One word of the name, with its alternative spellings: one for Latin words, one per reading
// for a Han character.
using WordSlot = QStringList;

void appendLatinWords(QList<WordSlot>& words, const QString& run)
{
    if (run.isEmpty())
        return;
    QString stripped;
    for (const QChar c : run.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            stripped.append(c);
    }
    for (const QString& word : PanelSearchText::words(stripped.toLower()))
        words.append(WordSlot { word });
}

// Names longer than this are cut for their keys: a sane name is far shorter, and a hostile
// file must not make the index build slow.
constexpr qsizetype romanizedLength = 512;

QList<WordSlot> wordSlots(const QString& text)
{
    QList<WordSlot> words;
    QString latinRun;
    for (const char32_t codePoint : text.left(romanizedLength).toUcs4()) {
        const QList<QLatin1StringView> readings = HanReadings::of(codePoint);
        if (readings.isEmpty()) {
            latinRun += QString::fromUcs4(&codePoint, 1);
            continue;
        }
        appendLatinWords(words, latinRun);
        latinRun.clear();
        WordSlot slot;
        for (const QLatin1StringView reading : readings)
            slot.append(QString(reading));
        words.append(slot);
    }
    appendLatinWords(words, latinRun);
    return words;
}

// The first letter of a word, a whole code point even outside the Basic Multilingual Plane.
QString initialOf(const QString& word)
{
    return word.left(word.front().isHighSurrogate() ? 2 : 1);
}

// Walks the combinations that read exactly `unusual` characters otherwise than usual, in the
// order of the words, until `limit` romanizations are collected. Only characters with several
// readings branch, so the depth is bounded by their number.
class CombinationWalker {
public:
    CombinationWalker(const QList<WordSlot>& words, int limit)
        : m_words(words)
        , m_limit(limit)
        , m_choice(words.size(), 0)
    {
        for (qsizetype at = 0; at < words.size(); ++at) {
            if (words.at(at).size() > 1)
                m_branching.push_back(at);
        }
    }

    QList<Romanization> collect()
    {
        for (qsizetype unusual = 0; unusual <= qsizetype(m_branching.size()) && !isFull(); ++unusual)
            walk(0, unusual);
        return m_found;
    }

private:
    bool isFull() const { return m_found.size() >= m_limit; }

    void walk(std::size_t branch, qsizetype unusual)
    {
        if (isFull() || unusual > qsizetype(m_branching.size() - branch))
            return;
        if (branch == m_branching.size()) {
            record();
            return;
        }
        // Earlier characters change first, so a cut list still holds every reading of them.
        const qsizetype slot = m_branching[branch];
        for (qsizetype alternative = 1; unusual > 0 && alternative < m_words.at(slot).size() && !isFull();
             ++alternative) {
            m_choice[slot] = alternative;
            walk(branch + 1, unusual - 1);
        }
        m_choice[slot] = 0;
        walk(branch + 1, unusual);
    }

    void record()
    {
        Romanization romanization;
        for (qsizetype slot = 0; slot < m_words.size(); ++slot) {
            const QString& word = m_words.at(slot).at(m_choice[slot]);
            romanization.full += word;
            romanization.initials += initialOf(word);
        }
        if (m_seen.contains(romanization.full))
            return;
        m_seen.insert(romanization.full);
        m_found.append(romanization);
    }

    const QList<WordSlot>& m_words;
    const int m_limit;
    std::vector<qsizetype> m_choice;
    std::vector<qsizetype> m_branching; // words with more than one reading, in order
    QSet<QString> m_seen;
    QList<Romanization> m_found;
};

} // namespace

QList<Romanization> romanizations(const QString& text, int limit)
{
    if (limit < 1)
        return {};
    return CombinationWalker(wordSlots(text), limit).collect();
}

Romanization romanize(const QString& text)
{
    return romanizations(text, 1).value(0);
}

} // namespace quorvel::Pinyin
