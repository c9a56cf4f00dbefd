#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

// Finds installed applications by name, by the pinyin of a Chinese name (as one word or as
// initials) and by the initials of a name's words. Built once per catalogue load, off the main
// thread; immutable afterwards, so it can be handed to and read from any thread.
class AppSearchIndex {
public:
    struct Entry {
        QString name; // as shown
        QString path; // the .desktop file

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    AppSearchIndex() = default;
    explicit AppSearchIndex(const QList<Entry>& apps);

    qsizetype size() const { return qsizetype(m_indexed.size()); }

    // At most `limit` applications, best first; ties keep the catalogue's order. A blank query
    // finds nothing. The query itself is not romanized: Chinese in the query matches names only.
    QList<Entry> search(const QString& query, int limit) const;

    // The score of the best rule an entry meets, 0 for no hit; exposed for tests.
    int score(qsizetype position, const QString& normalizedQuery) const;
    static QString normalizedQuery(const QString& query);

private:
    struct Indexed {
        Entry entry;
        QString lowerName;
        QStringList fullPinyin; // every reading, the usual one first
        QStringList initials;
    };

    // Every key of every entry in one text, so that a keystroke is a few scans of one buffer
    // instead of thousands of small comparisons; each entry's keys end with a separator.
    void appendKeys(const Indexed& indexed);
    QList<qsizetype> candidates(const QString& normalizedQuery) const;

    std::vector<Indexed> m_indexed;
    QString m_keys;
    std::vector<qsizetype> m_keyStarts; // where each entry's keys begin in m_keys
};

} // namespace quorvel
