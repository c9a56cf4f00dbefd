/*
 * Tracks which parts of a saved text survive a series of edits, then works out what changed
 * between the saved and the present text. The first test replays edit notes on a text of ten
 * characters and reads the kept parts; the second hands kept parts to the comparison and reads the
 * changed ranges.
 */
#include "core/markdown/MarkdownTextChanges.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

namespace {

using KeptPart = MarkdownTextChanges::Kept;
using ChangedPart = MarkdownTextChanges::Changed;

// Each edit as the editor tells it: (position, removed, added).
struct EditNote {
    // Counted in the text as it stands when the edit happens, after the earlier ones.
    qsizetype position;
    qsizetype removed;
    qsizetype added;
};

TEST(MarkdownTextChanges, KeepsWhatNoEditTouched)
{
    // A kept part gives its place now, its place in the saved text and its length. Cutting 2
    // characters at 3 leaves `{ 3, 5, 5 }`: the last five, now at 3, were at 5.
    const struct {
        const char* name;
        std::vector<EditNote> notes;
        QList<KeptPart> kept;
    } cases[] = {
        { "nothing", {}, { { 0, 0, 10 } } },
        { "a deletion", { { 3, 2, 0 } }, { { 0, 0, 3 }, { 3, 5, 5 } } },
        { "an insertion", { { 3, 0, 2 } }, { { 0, 0, 3 }, { 5, 3, 7 } } },
        { "typing at the end", { { 10, 0, 1 }, { 11, 0, 1 } }, { { 0, 0, 10 } } },
        { "two edits", { { 0, 1, 1 }, { 5, 0, 3 } }, { { 1, 1, 4 }, { 8, 5, 5 } } },
        { "everything replaced", { { 0, 10, 4 } }, {} },
        // The editor counts its closing paragraph mark in a change that reaches the end.
        { "beyond the end", { { 8, 3, 4 } }, { { 0, 0, 8 } } },
    };
    for (const auto& c : cases) {
        MarkdownTextChanges changes;
        changes.reset(10);
        for (const EditNote& note : c.notes)
            changes.note(note.position, note.removed, note.added);
        EXPECT_EQ(changes.kept(), c.kept) << c.name;
    }
}

TEST(MarkdownTextChanges, TheChangedPartsLieBetweenTheKeptOnes)
{
    // Changed ranges are trimmed of what both texts share at either end: with no kept parts, the
    // common `a` is skipped and the range starts at 1.
    const struct {
        const char* name;
        QString saved;
        QString text;
        QList<KeptPart> kept;
        QList<ChangedPart> changed;
    } cases[] = {
        { "two edits", u"abc\nxyz\nend"_qs, u"aBc\nxyz\nenD"_qs, { { 0, 0, 1 }, { 2, 2, 8 } },
            { { 1, 2, 1, 2 }, { 10, 11, 10, 11 } } },
        { "a part retyped alike is no change", u"abcd"_qs, u"abcd"_qs, { { 0, 0, 1 }, { 3, 3, 1 } }, {} },
        { "no parts known", u"abc\nxyz\nend"_qs, u"aBc\nxyz\nenD"_qs, {}, { { 1, 11, 1, 11 } } },
        { "a kept part that is not the saved text is left out", u"abcd"_qs, u"abXd"_qs, { { 0, 0, 4 } },
            { { 2, 3, 2, 3 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkdownTextChanges::changedBetween(c.saved, c.text, c.kept), c.changed) << c.name;
}

} // namespace
