/*
 * Builds the recording's confirm panel, HUD and saved chip in each language, gives them fixed
 * inputs and saves a grab of each. Panels and settings are made anew on every pass, inside the
 * language scope. Only the saving is checked, not the look.
 */
#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingHud.h"
#include "app/recording/RecordingSavedChip.h"
#include "core/settings/SettingsModel.h"
#include "support/RenderLanguages.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Passed to the panels in place of a real screen's area, so their placement does not depend on the
// machine.
const QRect screenArea(0, 0, 1280, 800);

} // namespace

// Leaves pictures of the recording's panels in screenshots/ beside this program, in both
// languages, to look at after a change.
TEST(RecordingPanels, Screenshots)
{
    using namespace rendertest;
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        const QString suffix = QString::fromLatin1(tag);
        SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
        settings.setRecordingCapturesSystemAudio(true);
        RecordingConfirmPanel confirm(settings);
        // A two by two rectangle around the centre of the area, (640, 400).
        confirm.showNear(QRect(639, 399, 2, 2), screenArea);
        EXPECT_TRUE(confirm.grab().save(screenshotPath(QStringLiteral("recording-confirm-") + suffix)));

        const QDateTime started = QDateTime::fromSecsSinceEpoch(1'772'719'629);
        // The HUD's clock is stuck 75 seconds after the start, so every run pictures the same
        // elapsed time, 1 minute 15 seconds.
        RecordingHud hud([&] { return started.addSecs(75); });
        hud.showFor(started, QString(), screenArea);
        EXPECT_TRUE(hud.grab().save(screenshotPath(QStringLiteral("recording-hud-") + suffix)));

        RecordingSavedChip chip;
        chip.showFor(QStringLiteral("/tmp/Ombril Recording 2026-03-05 14.07.09.mp4"), screenArea);
        EXPECT_TRUE(chip.grab().save(screenshotPath(QStringLiteral("recording-chip-") + suffix)));
    }
}
