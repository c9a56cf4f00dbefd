/*
 * Drives the translator window by setting the text of its panes, then runs the event loop until
 * the other pane or the status label answers. A change in a pane is translated after a pause
 * through TranslationJobs, which calls the translator off the main thread, and the result comes
 * back through the event loop. The fake translator tags the text with the target language, so a
 * pane's text shows which direction was chosen. The launcher tests cover opening that window, or
 * refusing to when translation is unavailable.
 */
#include "app/translation/TranslatorWindow.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/translation/TranslationJobs.h"
#include "app/translation/TranslatorLauncher.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/UnavailableTextTranslator.h"
#include "support/EventWait.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Translates by tagging the text with its target; records what it was asked.
class FakeTranslator final : public TextTranslating {
public:
    QString translate(const QString& text, const std::optional<QString>&, const QString& target) override
    {
        {
            QMutexLocker locker(&m_lock);
            m_requests.append(text);
        }
        // The request is recorded before this point, so a test can see that a call has started
        // while it still waits here. A release() that comes first is not lost: the semaphore keeps
        // it.
        if (held)
            m_gate.acquire();
        ++finished;
        return QStringLiteral("[%1] %2").arg(target, text);
    }
    // While held, each translation waits for one release().
    std::atomic<bool> held = false;
    std::atomic<int> finished = 0;
    void release() { m_gate.release(); }
    QStringList requests() const
    {
        QMutexLocker locker(&m_lock);
        return m_requests;
    }

private:
    // Guards m_requests, which the translating thread writes while the test reads it; mutable so
    // that the const requests() can lock it.
    mutable QMutex m_lock;
    QStringList m_requests;
    QSemaphore m_gate;
};

// Declaration order matters: the window is built on jobs and jobs on the translator, and
// destruction runs the other way round, the window first.
struct TranslatorFixture : ::testing::Test {
    std::shared_ptr<FakeTranslator> translator = std::make_shared<FakeTranslator>();
    TranslationJobs jobs { translator };
    TranslatorWindow window { jobs, *QApplication::clipboard() };
    QPlainTextEdit& left = window.pane(TranslatorPane::left);
    QPlainTextEdit& right = window.pane(TranslatorPane::right);
};

TEST_F(TranslatorFixture, TypingInTheRightPaneFillsTheLeftAfterAPause)
{
    right.setPlainText(QStringLiteral("你"));
    // No events run between the two changes, so the pause can't end after the first one.
    right.setPlainText(QStringLiteral("你好"));
    ASSERT_TRUE(processEventsUntil([&] { return !left.toPlainText().isEmpty(); }));
    EXPECT_EQ(left.toPlainText(), QStringLiteral("[en] 你好"));
    EXPECT_EQ(
        translator->requests(), QStringList { QStringLiteral("你好") }); // only the text after the pause
    EXPECT_EQ(window.statusLabel().text(), QStringLiteral("中 → EN"));
    EXPECT_EQ(right.toPlainText(), QStringLiteral("你好"));
}

TEST_F(TranslatorFixture, ClearingAPaneClearsTheOtherAndShowsAuto)
{
    left.setPlainText(QStringLiteral("hello"));
    ASSERT_TRUE(processEventsUntil([&] { return right.toPlainText() == QStringLiteral("[zh-Hans] hello"); }));
    EXPECT_EQ(window.statusLabel().text(), QStringLiteral("→ 中"));
    // Blank text counts as empty: two spaces clear the other pane and reset the status instead of
    // being translated.
    left.setPlainText(QStringLiteral("  "));
    ASSERT_TRUE(processEventsUntil([&] { return right.toPlainText().isEmpty(); }));
    EXPECT_EQ(window.statusLabel().text(), QStringLiteral("Auto · 中 ⇄ EN"));
}

TEST_F(TranslatorFixture, OpeningEmptyPrefillsFromTheClipboardWithinTheLimit)
{
    // One character over the limit: the clipboard text is ignored as a whole, not cut to fit.
    QApplication::clipboard()->setText(
        QStringLiteral("x").repeated(TranslatorWindow::clipboardPrefillLimit + 1));
    window.present();
    EXPECT_TRUE(left.toPlainText().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("good morning"));
    window.present();
    // The prefill is in place as soon as present() returns; its translation arrives later, through
    // the event loop.
    EXPECT_EQ(left.toPlainText(), QStringLiteral("good morning"));
    ASSERT_TRUE(processEventsUntil([&] { return !right.toPlainText().isEmpty(); }));
    EXPECT_EQ(right.toPlainText(), QStringLiteral("[zh-Hans] good morning"));
    QApplication::clipboard()->setText(QStringLiteral("other"));
    window.present(); // panes not empty: the clipboard is not read
    EXPECT_EQ(left.toPlainText(), QStringLiteral("good morning"));
    window.close();
}

TEST_F(TranslatorFixture, AResultArrivingAfterTheWindowClosedChangesNothing)
{
    translator->held = true;
    left.setPlainText(QStringLiteral("late"));
    // Closing has to wait until the translator was called. Closed earlier, the window might not
    // have asked at all, and there would be no late result to test.
    ASSERT_TRUE(processEventsUntil([&] { return !translator->requests().isEmpty(); }));
    window.close();
    QSignalSpy delivered(&jobs, &TranslationJobs::finished);
    translator->release();
    ASSERT_TRUE(delivered.wait()); // the result reached the window
    // Lets anything the delivery queued run as well, before checking that nothing changed.
    QCoreApplication::processEvents();
    EXPECT_EQ(translator->finished, 1);
    EXPECT_TRUE(right.toPlainText().isEmpty());
    EXPECT_EQ(window.statusLabel().text(), QStringLiteral("Auto · 中 ⇄ EN"));
}

TEST(TranslatorWindow, WithoutATranslatorTheStatusShowsWhy)
{
    TranslationJobs jobs(std::make_shared<UnavailableTextTranslator>());
    TranslatorWindow window(jobs, *QApplication::clipboard());
    window.pane(TranslatorPane::left).setPlainText(QStringLiteral("hello"));
    ASSERT_TRUE(processEventsUntil([&] { return window.statusShowsError(); }));
    EXPECT_EQ(window.statusLabel().text(),
        QStringLiteral(
            "Translation is not available on this system (no offline engine; text is never uploaded)."));
    EXPECT_TRUE(window.pane(TranslatorPane::right).toPlainText().isEmpty());
}

TEST(TranslatorLauncher, WithoutATranslatorOnlyAReceiptSaysSo)
{
    TranslatorLauncher launcher(std::make_shared<UnavailableTextTranslator>(), *QApplication::clipboard());
    // The refusal shows in the return value and in the absence of a window; the reason reaches the
    // user through the shared receipt window.
    EXPECT_FALSE(launcher.show());
    EXPECT_EQ(launcher.window(), nullptr);
    FloatingFeedbackPresenter& feedback = FloatingFeedbackPresenter::shared();
    // The one receipt window may still show an earlier test's receipt.
    EXPECT_TRUE(processEventsUntil([&] {
        return feedback.receiptWindow().isVisible()
            && feedback.receiptWindow().message().contains(QStringLiteral(
                "Translation is not available on this system (no offline engine; text is never "
                "uploaded)."));
    })) << feedback.receiptWindow().message().toStdString();
}

TEST(TranslatorLauncher, ShowsOneWindowAgainAndAgain)
{
    TranslatorLauncher launcher(std::make_shared<FakeTranslator>(), *QApplication::clipboard());
    ASSERT_TRUE(launcher.show());
    TranslatorWindow* window = launcher.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->close();
    ASSERT_TRUE(launcher.show());
    // Closing must hide the window, not delete it: the pointer taken before the close is used
    // again here.
    EXPECT_EQ(launcher.window(), window);
    EXPECT_TRUE(window->isVisible());
    window->close();
}

} // namespace
} // namespace quorvel
