/*
 * Follows the edits to a text as a sorted list of untouched stretches, and works out from such a
 * list what differs from the saved text. reset starts with one stretch over the whole text; note
 * then has to be called for every edit in order, since a position refers to the text as the
 * previous edit left it. changedBetween uses no stored state and checks the list it is given
 * against both texts.
 */
#include "core/markdown/MarkdownTextChanges.h"

#include <algorithm>

namespace quorvel {
namespace {

using Changed = MarkdownTextChanges::Changed;

// The changed part without what its old and new text begin and end with alike.
Changed withoutCommonEnds(Changed part, QStringView savedText, QStringView text)
{
    // The front is matched first, and the limits keep the two ends from overlapping: for saved aa
    // and present a, the front takes one a, the present part is then empty, and the second saved a
    // is the change.
    while (part.savedFrom < part.savedTo && part.from < part.to
        && savedText[part.savedFrom] == text[part.from]) {
        ++part.savedFrom;
        ++part.from;
    }
    while (part.savedFrom < part.savedTo && part.from < part.to
        && savedText[part.savedTo - 1] == text[part.to - 1]) {
        --part.savedTo;
        --part.to;
    }
    return part;
}

} // namespace

void MarkdownTextChanges::reset(qsizetype length)
{
    m_length = length;
    m_kept.clear();
    if (length > 0)
        m_kept.append({ 0, 0, length });
}

void MarkdownTextChanges::note(qsizetype position, qsizetype removed, qsizetype added)
{
    // The editor may count its closing paragraph mark in a change that reaches the end.
    position = std::clamp<qsizetype>(position, 0, m_length);
    removed = std::clamp<qsizetype>(removed, 0, m_length - position);
    const qsizetype end = position + removed;
    QList<Kept> kept;
    kept.reserve(m_kept.size() + 1);
    // With one part {0, 0, 10}, replacing 2 units at 4 by 3 gives {0, 0, 4} and {7, 6, 4}: the
    // tail now starts at 6 - 2 + 3 but still at 6 in the saved text.
    for (const Kept& part : std::as_const(m_kept)) {
        const qsizetype partEnd = part.position + part.length;
        if (partEnd <= position) {
            kept.append(part);
            continue;
        }
        if (part.position < position)
            kept.append({ part.position, part.savedPosition, position - part.position });
        if (partEnd > end) {
            const qsizetype from = std::max(part.position, end);
            kept.append(
                { from - removed + added, part.savedPosition + (from - part.position), partEnd - from });
        }
    }
    m_kept = std::move(kept);
    m_length += added - removed;
}

QList<MarkdownTextChanges::Changed> MarkdownTextChanges::changedBetween(
    QStringView savedText, QStringView text, const QList<Kept>& kept)
{
    QList<Changed> changed;
    Changed gap { 0, 0, 0, 0 };
    const auto close = [&](qsizetype savedTo, qsizetype to) {
        gap.savedTo = savedTo;
        gap.to = to;
        const Changed part = withoutCommonEnds(gap, savedText, text);
        if (part.savedFrom < part.savedTo || part.from < part.to)
            changed.append(part);
    };
    // A part that fails is skipped without moving the gap, so its stretch is compared as changed
    // text. The range tests stand before the slices, which must lie inside their texts.
    for (const Kept& part : kept) {
        const bool fits = part.length > 0 && part.position >= gap.from && part.savedPosition >= gap.savedFrom
            && part.position + part.length <= text.size()
            && part.savedPosition + part.length <= savedText.size()
            && text.sliced(part.position, part.length) == savedText.sliced(part.savedPosition, part.length);
        if (!fits)
            continue;
        close(part.savedPosition, part.position);
        gap = { part.savedPosition + part.length, 0, part.position + part.length, 0 };
    }
    close(savedText.size(), text.size());
    return changed;
}

} // namespace quorvel
