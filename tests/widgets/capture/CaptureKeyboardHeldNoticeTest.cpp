#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/capture/CaptureKeyboardHeldText.h"
#include "core/execution/ActionRegistryError.h"
#include "support/RenderLanguages.h"
#include "support/ScreenshotPath.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace quorvel;

// A capture refused the keyboard says so whole on its notice, in either language: the program
// that holds the keyboard and what to do, even with a long program name, never cut short.
TEST(CaptureKeyboardHeldNotice, TheNoticeShowsWholeInBothLanguages)
{
    for (const auto& [language, languageName] : rendertest::languages) {
        SCOPED_TRACE(languageName);
        const rendertest::LanguageScope scope(language);
        for (const QString& program :
            { QString(), QStringLiteral("xterm"), QStringLiteral("remote-viewer-spice-client") }) {
            const QString notice = QStringLiteral("⚠ ")
                + ActionRegistryError(
                    ActionRegistryError::Case::screenCaptureFailed, CaptureKeyboardHeldText::reason(program))
                      .errorDescription();
            EXPECT_TRUE(CaptureKeyboardHeldText::isIn(notice)) << notice.toStdString();
            FloatingBadgeWindow badge;
            badge.showMessage(notice, FloatingFeedbackPresenter::receiptWidthLimit, 26);
            // Every character of it, whatever lines it was broken into.
            const auto letters
                = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
            const QString shown
                = QTextDocumentFragment::fromHtml(badge.findChild<QLabel*>()->text()).toPlainText();
            EXPECT_EQ(letters(shown), letters(notice));
            if (program == QStringLiteral("xterm"))
                badge.grab().save(screenshotPath(
                    QStringLiteral("capture-keyboard-held-notice-%1").arg(QLatin1String(languageName))));
        }
    }
    // Another failure's notice keeps its two lines.
    EXPECT_FALSE(CaptureKeyboardHeldText::isIn(QStringLiteral("⚠ Could not capture screenshot: no display")));
}
