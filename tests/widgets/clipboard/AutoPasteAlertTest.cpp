/*
 * Opens the auto-paste alert in each test language for both explanations, checks its wording and
 * its one button, then clicks that button and waits for the box to be destroyed.
 */
#include "app/clipboard/AutoPasteAlert.h"
#include "core/l10n/L10n.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quorvel;

// Without XTEST no keystroke can be sent: the alert says what this desktop lacks and offers only
// a button that does something.
TEST(AutoPasteAlert, NamesTheMissingExtensionAndOnlyAcknowledges)
{
    for (const auto& [language, name] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        for (const auto explanation :
            { AutoPasteCoordinator::Explanation::singlePick, AutoPasteCoordinator::Explanation::sequence }) {
            QList<bool> answers;
            // The pointer turns null when the box is deleted. Nothing here deletes it, so that is
            // how the test sees the alert clean up after itself.
            QPointer<QMessageBox> alert = AutoPasteAlert::open(
                explanation, nullptr, [&answers](bool settings) { answers.append(settings); });
            ASSERT_TRUE(alert);
            EXPECT_TRUE(alert->text().contains(QStringLiteral("XTEST"))) << name;
            EXPECT_TRUE(alert->windowTitle().contains(QStringLiteral("XTEST"))) << name;
            ASSERT_EQ(alert->buttons().size(), 1);
            EXPECT_EQ(alert->buttons().constFirst()->text(), L10n::tr(L10nKey::commonOK));
            // The file name holds just the language, so a picture of the second explanation would
            // overwrite the first.
            if (explanation == AutoPasteCoordinator::Explanation::singlePick)
                alert->grab().save(
                    screenshotPath(QStringLiteral("auto-paste-alert-%1").arg(QLatin1String(name))));
            alert->buttons().constFirst()->click();
            EXPECT_TRUE(processEventsUntil([&] { return alert.isNull(); }));
            // Comparing the whole list also catches a callback that runs twice.
            EXPECT_EQ(answers, QList<bool> { false });
        }
    }
}
