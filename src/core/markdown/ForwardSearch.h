#pragma once

#include <QtGlobal>

#include <utility>

namespace quorvel {

// Remembers the last answer of a search so that a scan from left to right asks for each part of
// the text only once: for a position at or after the last question and not past the last answer,
// that answer still holds. This keeps every span pattern linear in the length of the text.
// `Find` maps a start position to the first hit at or after it, or to the end of the text.
template <typename Find> class ForwardSearch {
public:
    explicit ForwardSearch(Find find)
        : m_find(std::move(find))
    {
    }

    qsizetype firstFrom(qsizetype from)
    {
        if (!m_hasAnswer || from < m_askedFrom || from > m_answer) {
            m_answer = m_find(from);
            m_askedFrom = from;
            m_hasAnswer = true;
        }
        return m_answer;
    }

private:
    Find m_find;
    bool m_hasAnswer = false;
    qsizetype m_askedFrom = 0;
    qsizetype m_answer = 0;
};

} // namespace quorvel
