/*
 * Checks what the status item shows for a given input: a mark, a short text, a tooltip and an
 * attention tint. decide picks one mark by precedence, so a lower-ranked state may be present and
 * stay unseen. The tooltip does not simply follow the mark, since a failure message replaces the
 * one about expiring items. The tint is decided apart from the mark.
 */
#include "core/shell/StatusItemPresentation.h"

#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Input = StatusItemPresentation::Input;
using Mark = StatusItemPresentation::Mark;
using PresentationPhase = StatusItemPresentation::RecordingPhase;

TEST(StatusItemPresentation, RecordingBeatsWorkingBeatsTheBadgeBeatsTheWedge)
{
    // The tooltips are translated and the language is shared by the whole process, so it is fixed
    // before decide runs.
    L10n::setCurrent(ResolvedAppLanguage::english);
    struct Row {
        Input input;
        Mark mark;
        QString text;
        QString tooltip;
    };
    const QString failure = QStringLiteral("⚠ Could not open");
    // The second row sets everything at once: recording hides the work, the count of 3 and the
    // failure, and 7.9 seconds show as 0:07. A recording without a known time starts at 0:00. A
    // count of 150 is capped at 99 in the narrow text, while the tooltip keeps the full number.
    const Row rows[] = {
        { {}, Mark::wedge, {}, {} },
        { { PresentationPhase::recording, 7.9, true, 3, failure }, Mark::recording, QStringLiteral("0:07"),
            QStringLiteral("Recording 0:07 — stop from the menu.") },
        { { PresentationPhase::paused, 125, false, 0, {} }, Mark::paused, QStringLiteral("2:05"),
            QStringLiteral("Paused") },
        { { PresentationPhase::recording, std::nullopt, false, 0, {} }, Mark::recording,
            QStringLiteral("0:00"), QStringLiteral("Recording 0:00 — stop from the menu.") },
        { { PresentationPhase::finalizing, 3, true, 0, {} }, Mark::working, QStringLiteral("…"), {} },
        { { PresentationPhase::idle, {}, true, 5, failure }, Mark::working, QStringLiteral("…"), failure },
        { { PresentationPhase::idle, {}, false, 150, {} }, Mark::badge, QStringLiteral(" 99"),
            QStringLiteral("150 expiring soon") },
        { { PresentationPhase::idle, {}, false, 2, failure }, Mark::badge, QStringLiteral(" 2"), failure },
        { { PresentationPhase::idle, {}, false, 0, failure }, Mark::wedge, {}, failure },
    };
    for (const Row& row : rows) {
        const StatusItemPresentation look = StatusItemPresentation::decide(row.input);
        EXPECT_EQ(look.mark, row.mark) << row.text.toStdString();
        EXPECT_EQ(look.text, row.text);
        EXPECT_EQ(look.tooltip, row.tooltip);
    }
}

TEST(StatusItemPresentation, TheAttentionTintCombinesWithEveryMark)
{
    // The sixth value of the input asks for attention. It has to come through with the recording
    // mark as well as with the plain wedge, and stay off by default.
    EXPECT_TRUE(StatusItemPresentation::decide({ PresentationPhase::recording, 1, false, 0, {}, true })
                    .attentionTint);
    EXPECT_TRUE(
        StatusItemPresentation::decide({ PresentationPhase::idle, {}, false, 0, {}, true }).attentionTint);
    EXPECT_FALSE(StatusItemPresentation::decide({}).attentionTint);
}

TEST(StatusItemPresentation, RecordingTimeTruncatesAndNeverGoesNegative)
{
    // A negative time is held at zero.
    EXPECT_EQ(StatusItemPresentation::recordingTimeText(-4), QStringLiteral("0:00"));
    EXPECT_EQ(StatusItemPresentation::recordingTimeText(59.99), QStringLiteral("0:59"));
    // Minutes run on past 59 instead of turning into hours: 3600 seconds give 60:00.
    EXPECT_EQ(StatusItemPresentation::recordingTimeText(3600), QStringLiteral("60:00"));
}
