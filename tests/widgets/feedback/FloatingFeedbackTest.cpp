/*
 * Checks the small badge that floats in a corner of the screen and the presenter that drives it
 * with receipts, working texts and countdowns. The badge tests call showMessage or the static
 * sizing functions directly and read back geometry and text; the presenter tests start a state and
 * wait on the event loop for timers and fades to finish. The later tests pass real translated
 * messages through the badge in each language, those about data files shortened by SaveFailureText
 * first. They compare text without spaces and line breaks, since a break may fall anywhere, and
 * save a screenshot of each badge.
 */
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/execution/ActionFeedbackPolicy.h"
#include "core/l10n/DataFileTranslation.h"
#include "core/l10n/SaveFailureText.h"
#include "core/recording/ScreenRecordingService.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"
#include "support/SettableReducedMotion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>

using namespace quorvel;

// The right edge stays 24 pixels inside the area: 1920 - 24 - 100 = 1796. The second area begins
// at (1920, 30), as beside another screen, and its origin has to be added: 1920 + 1280 - 24 - 64 =
// 3112 across and 30 + 26 = 56 down.
TEST(FloatingBadge, HangsInTheTopRightCornerOfTheAvailableArea)
{
    EXPECT_EQ(
        FloatingBadgeWindow::frame(QSize(100, 38), 26, QRect(0, 0, 1920, 1080)), QRect(1796, 26, 100, 38));
    EXPECT_EQ(
        FloatingBadgeWindow::frame(QSize(64, 38), 26, QRect(1920, 30, 1280, 1024)), QRect(3112, 56, 64, 38));
}

TEST(FloatingBadge, WidthIsClampedBetweenTheMinimumAndTheLimitAndLongTextIsCut)
{
    FloatingBadgeWindow badge;
    badge.showMessage(QStringLiteral("x"), 460, 26);
    EXPECT_EQ(badge.width(), 64);
    EXPECT_GE(badge.height(), 38);
    // Two lines of the widest text the limit takes.
    badge.showMessage(QString(300, QLatin1Char('w')), 460, 26);
    EXPECT_LE(badge.width(), 460);
    EXPECT_GE(badge.width(), 430);
    // The badge appears while the user works in another window. Showing it must not activate it,
    // it must not take the keyboard focus, and mouse events must not be delivered to it.
    EXPECT_TRUE(badge.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(badge.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(badge.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(FloatingBadge, OnlyTheResultMarkIsColoured)
{
    EXPECT_TRUE(FloatingBadgeWindow::styledMessage(QStringLiteral("✓ Done"))
                    .contains(QStringLiteral("#8582e8\">✓</span> Done")));
    // The message becomes rich text, so anything after the mark has to be escaped. Otherwise "<b>"
    // from a script's output or a file name would be read as a tag and vanish from the badge.
    EXPECT_TRUE(FloatingBadgeWindow::styledMessage(QStringLiteral("⚠ <b>"))
                    .contains(QStringLiteral("#ff9500\">⚠</span> &lt;b&gt;")));
    // The message has no "#" of its own, so finding none shows that no colour was added.
    EXPECT_FALSE(FloatingBadgeWindow::styledMessage(QStringLiteral("Working")).contains(QStringLiteral("#")));
}

TEST(FloatingFeedback, AnEmptyReceiptShowsNothingButEndsTheWorkingState)
{
    FloatingFeedbackPresenter presenter;
    presenter.beginWorking(QStringLiteral("Recognizing text..."));
    EXPECT_TRUE(presenter.isWorking());
    presenter.showReceipt(ActionReceipt {}, 2.4);
    EXPECT_FALSE(presenter.isWorking());
    QCoreApplication::processEvents();
    // The old text is still the badge's message: an empty receipt ends the working state without
    // putting an empty text in its place. Events are run first, so that a change posted for later
    // would be noticed too.
    EXPECT_EQ(presenter.receiptWindow().message(), QStringLiteral("Recognizing text..."));
}

TEST(FloatingFeedback, ANewerReceiptReplacesTheTextInTheOneBadge)
{
    FloatingFeedbackPresenter presenter;
    presenter.showReceipt(ActionReceipt { QStringLiteral("✓ First") }, 2.4);
    // The two durations are far apart, 2.4 against 0.05, so the badge is due to go soon after the
    // second text comes up if the newer receipt sets the time.
    presenter.showReceipt(ActionReceipt { QStringLiteral("✓ Second") }, 0.05);
    ASSERT_TRUE(processEventsUntil(
        [&] { return presenter.receiptWindow().message() == QStringLiteral("✓ Second"); }));
    EXPECT_TRUE(presenter.receiptWindow().isVisible());
    // The second receipt's own duration hides it.
    EXPECT_TRUE(processEventsUntil([&] { return !presenter.receiptWindow().isVisible(); }));
}

TEST(FloatingFeedback, WhileTheDesktopReducesMotionTheWorkingBadgeTurnsIntoItsResultWithoutAFade)
{
    for (const bool reduces : { false, true }) {
        // The presenter is given a pointer to this object, so it is declared first and destroyed
        // last.
        SettableReducedMotion motion(reduces);
        FloatingFeedbackPresenter presenter;
        presenter.setReducedMotion(&motion);
        presenter.beginWorking(QStringLiteral("Recognizing text..."));
        presenter.endWorking(QStringLiteral("✓ Copied"), 2.4);
        const FloatingBadgeWindow& badge = presenter.receiptWindow();
        // Read right after endWorking with no events run in between, so this catches the state at
        // the first moment: either the fade has just begun or the result is already in place.
        const QList<QPropertyAnimation*> fades = badge.findChildren<QPropertyAnimation*>();
        if (reduces) {
            EXPECT_EQ(badge.message(), QStringLiteral("✓ Copied"));
            EXPECT_TRUE(fades.isEmpty());
            auto* text = badge.findChild<QLabel*>();
            ASSERT_NE(text, nullptr);
            // The label has to carry an opacity effect even when nothing fades, as the result of
            // the cast is used without a check. Full opacity matters here: a label left partly
            // faded would have no animation to bring it back.
            EXPECT_EQ(qobject_cast<QGraphicsOpacityEffect*>(text->graphicsEffect())->opacity(), 1.0);
        } else {
            // The working text fades out before the result takes its place.
            EXPECT_EQ(badge.message(), QStringLiteral("Recognizing text..."));
            // The result may replace the text only after the working text has faded, so the
            // message is still the old one here and changes later, while events run.
            EXPECT_EQ(fades.size(), 1);
            EXPECT_TRUE(processEventsUntil([&] { return badge.message() == QStringLiteral("✓ Copied"); }));
        }
    }
}

TEST(FloatingFeedback, EndingWorkWithoutBeginningShowsAReceipt)
{
    FloatingFeedbackPresenter presenter;
    // With no working text to replace, the call has to behave like a plain receipt and bring the
    // badge up by itself.
    presenter.endWorking(QStringLiteral("⚠ Failed"), 2.4);
    EXPECT_TRUE(processEventsUntil([&] { return presenter.receiptWindow().isVisible(); }));
    EXPECT_EQ(presenter.receiptWindow().message(), QStringLiteral("⚠ Failed"));
}

TEST(FloatingFeedback, EscapeHeldCancelsACountdownAtTheFirstTick)
{
    FloatingFeedbackPresenter presenter;
    // The probe replaces the real keyboard, so the outcome does not depend on which keys are down
    // while the tests run.
    presenter.setEscapeKeyProbe([] { return true; });
    QList<bool> outcomes;
    presenter.startCountdown(3, [&](bool completed) { outcomes.append(completed); });
    ASSERT_TRUE(processEventsUntil([&] { return !outcomes.isEmpty(); }));
    // Comparing the whole list checks two things at once: the countdown reports false for
    // cancelled, and up to this point it has reported once.
    EXPECT_EQ(outcomes, QList<bool> { false });
    EXPECT_FALSE(presenter.countdownWindow().isVisible());
}

TEST(FloatingFeedback, ACountdownShowsTheSecondsAndRunsOut)
{
    FloatingFeedbackPresenter presenter;
    QList<bool> outcomes;
    presenter.startCountdown(1, [&](bool completed) { outcomes.append(completed); });
    EXPECT_TRUE(presenter.countdownWindow().isVisible());
    // The first number is on the badge as soon as startCountdown returns. No events have run yet,
    // so it cannot come from a timer tick.
    EXPECT_EQ(presenter.countdownWindow().message(), QStringLiteral("1"));
    ASSERT_TRUE(processEventsUntil([&] { return !outcomes.isEmpty(); }));
    EXPECT_EQ(outcomes, QList<bool> { true });
    EXPECT_FALSE(presenter.countdownWindow().isVisible());
}

TEST(FloatingFeedback, ANewCountdownCancelsTheRunningOneAndACancelHidesItSilently)
{
    FloatingFeedbackPresenter presenter;
    QList<bool> outcomes;
    presenter.startCountdown(5, [&](bool completed) { outcomes.append(completed); });
    presenter.startCountdown(5, [&](bool completed) { outcomes.append(completed); });
    // The first callback has run by the time the second startCountdown returns. A caller may
    // therefore hear of its cancellation while another caller is still inside the presenter.
    EXPECT_EQ(outcomes, QList<bool> { false });
    presenter.cancelCountdown();
    EXPECT_FALSE(presenter.countdownWindow().isVisible());
    // cancelCountdown hides the badge without calling back, unlike a replacement or the escape
    // key. The second countdown adds nothing to the list, so whoever cancels must clean up without
    // waiting for an outcome.
    EXPECT_EQ(outcomes, QList<bool> { false });
}

TEST(FloatingBadge, SizeFollowsTheExactTextWidthUpToTheLimit)
{
    struct Case {
        QSizeF text;
        QSize badge;
    };
    // The cases fit one rule: round the text size up, add 30 across and 18 down, then keep the
    // width between 64 and the limit and the height at 38 or more. A width of 100.2 gives 101 + 30
    // = 131, and a height of 24.4 gives 25 + 18 = 43. Rounding down instead would leave the text a
    // fraction wider than its room and cause a needless cut.
    const Case cases[] = {
        { { 1.0, 15.0 }, { 64, 38 } }, // the minimum
        { { 100.0, 16.0 }, { 130, 38 } }, // w + 30
        { { 100.2, 16.0 }, { 131, 38 } }, // a fraction is never rounded away
        { { 429.5, 16.0 }, { 460, 38 } }, // just fits the limit
        { { 430.5, 16.0 }, { 460, 38 } }, // over: the limit, the text is cut
        { { 100.0, 24.4 }, { 130, 43 } }, // a taller line
    };
    for (const Case& row : cases)
        EXPECT_EQ(FloatingBadgeWindow::badgeSize(row.text, 460), row.badge) << row.text.width();
}

TEST(FloatingBadge, AReceiptThatFitsIsWholeAndANarrowerOneStaysOnScreen)
{
    FloatingBadgeWindow badge;
    const QString fits = QStringLiteral("⚠ Script exited with code 2");
    // The long message goes first on purpose: the badge is then at its widest, and the next
    // message must shrink it and drop the earlier cut.
    badge.showMessage(QString(300, QLatin1Char('w')), 460, 26);
    badge.showMessage(fits, 460, 26);
    QLabel* label = badge.findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->text().contains(QStringLiteral("…")));
    EXPECT_LT(badge.width(), 460);
    EXPECT_GE(badge.width(), label->sizeHint().width() + 28);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Both right() values mean the last column inside, so the inset applies without a correction
    // by one. The narrower badge has to move right to keep this distance; shrinking in place would
    // leave a gap.
    EXPECT_EQ(badge.geometry().right(), area.right() - FloatingBadgeWindow::rightInset);
}

namespace {

ActionBinding fullScreenShot()
{
    ActionBinding binding;
    binding.kind = ActionBindingKind::builtInAction;
    binding.target = QStringLiteral("captureFullScreen");
    return binding;
}

// Gives the text as a reader sees it. The label holds HTML with a coloured mark and escaped
// characters, so its raw text cannot be compared with a message; going through a document drops
// the tags, undoes the escapes and turns line breaks into newlines.
QString shownText(const FloatingBadgeWindow& badge)
{
    QTextDocument document;
    document.setHtml(badge.findChild<QLabel*>()->text());
    return document.toPlainText();
}

} // namespace

TEST(FloatingBadge, ALongReceiptTakesASecondLineAndKeepsItsEnd)
{
    const L10nKey keys[] = { L10nKey::menuUpdatesByPackageManager, L10nKey::receiptDesktopToggleFailed,
        L10nKey::recordingStartedStatus };
    // A failure receipt begins with the warning mark.
    const L10nKey failures[] = { L10nKey::actionErrorTextTranslationUnavailable };
    for (const auto& [language, name] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        // The receipts come from the same policy and format strings the app uses, so a longer
        // translation fails here. The second message puts one translated text into another, and
        // its length is the sum of both.
        QStringList messages { ActionFeedbackPolicy::successReceipt(fullScreenShot(),
                                   { L10n::tr(L10nKey::actionTitleCaptured),
                                       L10n::tr(L10nKey::actionDetailFullScreenScreenshotCopied), {} })
                                   ->message,
            QStringLiteral("⚠ ")
                + L10n::tr(L10nKey::actionErrorBarcodeRecognitionFailedFormat,
                    L10n::tr(L10nKey::actionErrorNoQRCodeInImage)) };
        for (L10nKey key : keys)
            messages.append(L10n::tr(key));
        for (L10nKey key : failures)
            messages.append(QStringLiteral("⚠ ") + L10n::tr(key));
        int index = 0;
        for (const QString& message : messages) {
            FloatingBadgeWindow badge;
            badge.showMessage(message, 460, 26);
            EXPECT_LE(badge.width(), 460) << message.toStdString();
            const QString shown = shownText(badge);
            EXPECT_FALSE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
            // Whatever the line break took, every character of the message is still there.
            QString joined = shown;
            // A break may take the place of a space or fall between two Chinese characters where
            // there was none. Removing newlines and spaces on both sides makes the two cases
            // comparable, but a lost space is not noticed by this check.
            joined.remove(u'\n');
            QString expected = message;
            expected.remove(u' ');
            joined.remove(u' ');
            EXPECT_EQ(joined, expected) << name;
            badge.grab().save(
                screenshotPath(QStringLiteral("receipt-%1-%2").arg(index++).arg(QLatin1String(name))));
        }
    }
}

TEST(FloatingBadge, OnlyWhatTwoLinesCannotHoldIsCut)
{
    FloatingBadgeWindow badge;
    badge.showMessage(QStringLiteral("word ").repeated(200), 460, 26);
    const QStringList lines = shownText(badge).split(u'\n');
    // Asserted before the lines are taken by index: with a single line, lines.at(1) would be out
    // of range.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("…")));
    // The cut belongs at the very end. An ellipsis in the first line would mean that the lines
    // were shortened one by one and that text was lost in the middle.
    EXPECT_FALSE(lines.at(0).contains(QStringLiteral("…")));
    EXPECT_EQ(badge.width(), 460);
}

TEST(FloatingBadge, ASaveFailureReceiptAtItsLongestKeepsItsReasonAndFileName)
{
    // The parts add up to the 64 characters asserted below: 36 for the identifier, 1 for the dash,
    // 22 letters and 5 for the extension. The row of equal letters makes the end of the name easy
    // to recognise in the shortened form.
    const QString name = u"63B9C10D-3D3C-4E1A-9F0B-2C7D5E8A1B4C-"_qs + QString(22, u'n') + u".json"_qs;
    ASSERT_EQ(name.size(), 64);
    const QString path = u"/home/someone-with-a-long-name/.local/share/Quorvel/annotation-library/"_qs + name;
    for (const auto& [language, languageName] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        // The longest of the reasons the tables word (a rare error keeps the system's own words).
        QString longestReason;
        // The reasons are compared in the current language and by number of characters, not by
        // drawn width, so the winner can differ from one language to the other.
        for (const int errorNumber : { ENOSPC, EDQUOT, EACCES, EROFS, ENOENT, EIO }) {
            const QString reason = DataFileTranslation::reason(errorNumber);
            if (reason.size() > longestReason.size())
                longestReason = reason;
        }
        // This sentence already holds the path and the reason, and most of the fillings below wrap
        // it in a second one. The shortening therefore has to find the path inside nested text.
        const QString written = L10n::tr(L10nKey::dataFileWriteFailedFormat, path, longestReason);
        struct Filling {
            QString full;
            QString reason; // what must show beside the file's name
        };
        // The order of the rows counts: the loop gives the warning mark to the row at index 3, the
        // stopped recording. That row also compares its reason without the first character. The
        // last row has no reason and is checked for the name of the copy instead.
        const Filling fillings[] = {
            { L10n::tr(L10nKey::clipboardHistoryNotSavedFormat, written), longestReason },
            { L10n::tr(L10nKey::dataFileNotSavedFormat, written), longestReason },
            { L10n::tr(L10nKey::preferencesNotSavedFormat, written), longestReason },
            { L10n::tr(L10nKey::recordingStoppedUnexpectedlyFormat, written), longestReason.mid(1) },
            { L10n::tr(L10nKey::dataFileUnreadableNoticeFormat, path, longestReason), longestReason },
            { L10n::tr(L10nKey::dataFileCopiedAsideNoticeFormat, path, path + u".damaged-20261215-192830"_qs),
                QString() },
        };
        // The failure of a recording comes with the warning mark, as the router shows it.
        int index = 0;
        for (const Filling& filling : fillings) {
            FloatingBadgeWindow badge;
            // The full text goes through forReceipt before it reaches the badge. The badge itself
            // cuts at the end of the second line, which could take away the very reason the user
            // needs.
            badge.showMessage((index == 3 ? u"⚠ "_qs : QString()) + SaveFailureText::forReceipt(filling.full),
                FloatingFeedbackPresenter::receiptWidthLimit, 26);
            EXPECT_LE(badge.width(), FloatingFeedbackPresenter::receiptWidthLimit);
            // Line breaks fall anywhere: what the two lines show is read as one text.
            QString shown = shownText(badge);
            shown.remove(u'\n').remove(u' ');
            // The name's start and its end with the extension, around "…"; a file set aside is
            // named whole, with its copy, for the user to find them.
            if (filling.reason.isEmpty()) {
                EXPECT_TRUE(shown.contains(name + u".damaged-20261215-192830"_qs))
                    << languageName << ": " << shown.toStdString();
            } else {
                // Two lengths of the shortened name are accepted, 10 characters before the
                // ellipsis and 13 after it, or 7 and 10. The longer form ends in eight letters and
                // ".json", the shorter one in five letters and ".json".
                EXPECT_TRUE(shown.contains(name.left(10) + u'…' + name.right(13))
                    || shown.contains(name.left(7) + u'…' + name.right(10)))
                    << languageName << ": " << shown.toStdString();
            }
            EXPECT_TRUE(shown.contains(QString(filling.reason).remove(u' ')))
                << languageName << ": " << shown.toStdString();
            // The folder must be gone from the receipt; if the path were shown, it would use up
            // the room for the reason.
            EXPECT_FALSE(shown.contains(u"annotation-library/"_qs)) << shown.toStdString();
            badge.grab().save(screenshotPath(
                QStringLiteral("receipt-save-failure-%1-%2").arg(index++).arg(QLatin1String(languageName))));
        }
    }
}

// A damaged library index is told at the start on a receipt of two lines: whether any entry was
// read, and that a copy of the file is kept, are read whole; only the parse detail after them may
// be cut.
TEST(FloatingBadge, ADamagedIndexReceiptKeepsItsPointBeforeTheDetail)
{
    const QByteArray valid
        = R"({"id": "0A1B2C3D-0000-4000-8000-000000000000", "createdAt": 0, "updatedAt": 0, )"
          R"("source": "capture", "pinned": false, "imageWidth": 1, "imageHeight": 1})";
    // Well-formed like the entry above except for its source, which is not a known one. Its long
    // value makes the parse detail long too, so the receipt has something to cut.
    const QByteArray badSource = R"({"id": "1A1B2C3D-0000-4000-8000-000000000000", "createdAt": 0, )"
                                 R"("updatedAt": 0, "source": "a-scanner-this-library-has-never-heard-of", )"
                                 R"("pinned": false, "imageWidth": 1, "imageHeight": 1})";
    struct Case {
        QByteArray index;
        QString english;
        QString chinese;
    };
    // The first index breaks off in the middle of an entry, so nothing can be read from it. The
    // second is a whole list with one good and one bad entry, so it counts as read in part. The
    // texts are the start of the receipt, without the detail that follows.
    const Case cases[] = {
        { R"({"entries": [ {"id": "x", broken)",
            u"No entry of annotation-library/index.json could be read; a copy of it will be kept."_qs,
            u"无法读取 annotation-library/index.json 中的任何条目，下次保存前会先将该文件另存一份。"_qs },
        { "[" + valid + ", " + badSource + "]",
            u"Part of annotation-library/index.json could not be read; a copy of it will be kept."_qs,
            u"无法读取 annotation-library/index.json 中的部分条目，下次保存前会先将该文件另存一份。"_qs },
    };
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(u"annotation-library"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    int index = 0;
    for (const Case& row : cases) {
        QFile file(QDir(folder).filePath(u"index.json"_qs));
        // The cases share one folder. WriteOnly without Append empties the file first, so no bytes
        // of the longer or earlier index remain.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.index);
        // The library opens the file by its path, so the buffered bytes have to be on disk by
        // then. Without the close it could read an empty or partial index.
        file.close();
        for (const auto& [language, name] : rendertest::languages) {
            rendertest::LanguageScope scope(language);
            // A new library is opened for each language, because the notice is worded in the
            // language in force. The notice is copied out, as the library lives only until the end
            // of this statement.
            const std::optional<QString> notice = AnnotationLibrary(folder).openNotice();
            ASSERT_TRUE(notice);
            FloatingBadgeWindow badge;
            badge.showMessage(
                SaveFailureText::startReceipt({ *notice }), FloatingFeedbackPresenter::receiptWidthLimit, 26);
            QString shown = shownText(badge);
            // One newline means exactly two lines: the point and its detail do not fit on one, and
            // the rest of the detail is cut instead of taking a third.
            EXPECT_EQ(shown.count(u'\n'), 1) << shown.toStdString();
            shown.remove(u'\n').remove(u' ');
            const QString point = language == ResolvedAppLanguage::english ? row.english : row.chinese;
            // Only the start is compared. What follows is the parse detail, which may be cut at
            // any place.
            EXPECT_TRUE(shown.startsWith(QString(point).remove(u' '))) << name << ": " << shown.toStdString();
            badge.grab().save(screenshotPath(
                QStringLiteral("receipt-damaged-index-%1-%2").arg(index).arg(QLatin1String(name))));
        }
        ++index;
    }
}

TEST(FloatingBadge, ARecordingStartWarningIsShownWholeOnAsManyLinesAsItNeeds)
{
    for (const auto& [language, name] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        const QString message
            = L10n::tr(L10nKey::recordingStartedWithWarningFormat, L10n::tr(L10nKey::recordingStartedStatus),
                L10n::tr(L10nKey::recordingMicrophoneUnavailableAtStart));
        FloatingBadgeWindow badge;
        badge.showMessage(message, 460, 26);
        const QString shown = shownText(badge);
        // More than one newline means at least three lines. The arguments are the same as for
        // other receipts, where two lines are the limit, so the badge has to tell from the message
        // itself that this one must not be cut.
        EXPECT_GT(shown.count(u'\n'), 1) << name;
        EXPECT_FALSE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
        QString joined = shown;
        joined.remove(u'\n').remove(u' ');
        EXPECT_EQ(joined, QString(message).remove(u' ')) << name;
        EXPECT_LE(badge.width(), 460);
        QLabel* label = badge.findChild<QLabel*>();
        // The height has to grow with the lines. A badge that kept the height for two lines would
        // hide the last ones although the text of the label is complete.
        EXPECT_GE(badge.height(), label->sizeHint().height() + FloatingBadgeWindow::verticalMargin) << name;
        badge.grab().save(
            screenshotPath(QStringLiteral("receipt-start-warning-%1").arg(QLatin1String(name))));
    }
}

// The start tells every data file it could not read, and each name is read whole on the receipt;
// where the files lie and where their copies went are left to the system log.
TEST(FloatingBadge, TheStartReceiptNamesEveryDamagedFileWhole)
{
    const QString data = u"/home/someone-with-a-long-name/.local/share/Quorvel/"_qs;
    const QString config = u"/home/someone-with-a-long-name/.config/Quorvel/"_qs;
    // Pairs the name that must appear on the receipt with the full notice it is taken from, so a
    // case can check one against the other.
    struct File {
        QString name;
        QString notice;
    };
    for (const auto& [language, languageName] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        // Builds the notice for a file and its copy in the same folder. The notice is translated
        // here, so the helper has to be called while the language scope is in force.
        const auto setAside = [&](const QString& folder, const QString& name, const QString& copy,
                                  L10nKey key = L10nKey::dataFileCopiedAsideNoticeFormat) {
            return File { name, L10n::tr(key, folder + name, folder + copy) };
        };
        // In the order the start reads them.
        const File preferences = setAside(config, u"preferences.json"_qs,
            u"preferences-corrupt-2026-12-16T05-18-53Z.json"_qs, L10nKey::dataFileMovedAsideNoticeFormat);
        const File history = setAside(
            data, u"clipboard-history.json"_qs, u"clipboard-history-corrupt-2026-12-16T05-18-53Z.json"_qs);
        // Built by hand, because this notice names no copy: its second value is the parse detail.
        const File index { u"annotation-library/index.json"_qs,
            L10n::tr(L10nKey::annotationLibraryIndexDamagedNoticeFormat,
                data + u"annotation-library/index.json"_qs, u"unexpected end of the list at offset 812"_qs) };
        const File bindings
            = setAside(data, u"bindings.json"_qs, u"bindings-backup-2026-12-16T05-18-53Z.json"_qs);
        const File expiries = setAside(data, u"expiries.json"_qs, u"expiries-corrupt-1765862333.json"_qs);
        // One file keeps its own sentence, the copy's name shortened; more are counted.
        const QList<File> cases[] = { { history }, { bindings }, { bindings, expiries },
            { preferences, history, index, bindings, expiries } };
        for (const QList<File>& files : cases) {
            QStringList notices;
            for (const File& file : files)
                notices.append(file.notice);
            const QString receipt = SaveFailureText::startReceipt(notices);
            FloatingBadgeWindow badge;
            badge.showMessage(receipt, FloatingFeedbackPresenter::receiptWidthLimit, 26);
            // Nothing is cut; a lone file's notice shortens long names as every receipt does.
            const QString shown = shownText(badge);
            QString joined = shown;
            joined.remove(u'\n').remove(u' ');
            // The receipt may hold line breaks of its own, so newlines are removed on both sides.
            // Comparing with the receipt and not with the notices shows that the badge itself cut
            // nothing.
            EXPECT_EQ(joined, QString(receipt).remove(u'\n').remove(u' ')) << languageName;
            if (files.size() > 1) {
                for (const File& file : files)
                    EXPECT_TRUE(joined.contains(file.name)) << languageName << ": " << shown.toStdString();
                // With several files the receipt has room for their names but not for those of the
                // copies. These words occur in the copies' names, so finding either would mean
                // that a copy was listed.
                EXPECT_FALSE(receipt.contains(u"corrupt"_qs) || receipt.contains(u"backup"_qs))
                    << receipt.toStdString();
            }
            // The count alone would give the two single-file cases the same name, and the second
            // would overwrite the first. The library index has a slash in its name, which would
            // point into a subfolder, but no case puts it first.
            badge.grab().save(screenshotPath(QStringLiteral("receipt-start-%1-%2-%3")
                                                 .arg(files.size())
                                                 .arg(files.first().name, QLatin1String(languageName))));
        }
        if (language == ResolvedAppLanguage::english) {
            // The exact sentence is fixed in English only, with the files in the order of their
            // notices. In the other language the checks above look at the names and not at the
            // wording.
            EXPECT_EQ(SaveFailureText::startReceipt({ bindings.notice, expiries.notice }),
                u"2 data files could not be fully read. Copied aside and left in place until the next save: "
                u"bindings.json, expiries.json."_qs);
        }
    }
}
