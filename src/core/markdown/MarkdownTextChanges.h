#pragma once

#include <QList>
#include <QStringView>

namespace quorvel {

// Which parts of the editor's text are still the text as it was last read or saved, told edit by
// edit as the editor makes them, and where each of those parts stood then. A save writes the
// file's own bytes for them: the parts between were edited, and only they are written anew. Two
// edits with untouched text between them stay two, and of two alike characters side by side the
// one deleted is the one that goes. Main thread.
class MarkdownTextChanges {
public:
    // A part of the text left as it was.
    struct Kept {
        qsizetype position; // in the text now
        qsizetype savedPosition; // in the text as read or saved
        qsizetype length;

        bool operator==(const Kept&) const = default;
    };
    // A part of the text that may differ from what stood there: [from, to) of the text now
    // in place of [savedFrom, savedTo) of the saved text.
    struct Changed {
        qsizetype savedFrom;
        qsizetype savedTo;
        qsizetype from;
        qsizetype to;

        bool operator==(const Changed&) const = default;
    };

    // The text of `length` units was just read or saved: all of it is kept.
    void reset(qsizetype length);
    // `removed` units at `position` were replaced by `added` others.
    void note(qsizetype position, qsizetype removed, qsizetype added);
    const QList<Kept>& kept() const { return m_kept; }

    // What differs between `savedText` and `text`: the parts between the `kept` ones (those that
    // do not hold the same text in both are left out), less what each begins and ends with in
    // both. With no parts kept, what lies between the texts' common beginning and end.
    static QList<Changed> changedBetween(QStringView savedText, QStringView text, const QList<Kept>& kept);

private:
    QList<Kept> m_kept;
    qsizetype m_length = 0;
};

} // namespace quorvel
