/*
 * Draws the expiry dashboard, its add sheet and a failed-save alert from items written to a
 * temporary store, and checks the laid-out geometry while saving screenshots. Two builders supply
 * the items, one a hand-picked set of states and the other a generated list of any length, and two
 * helpers measure the labels of the finished widgets. Once the contents of a window change,
 * pending events are delivered before anything is measured, because Qt lays out from its event
 * loop. The last test needs no store: it reads the pixels of the form's arrow icons under two
 * palettes.
 */
#include "app/expiry/ExpiryAddForm.h"
#include "app/expiry/ExpiryCard.h"
#include "app/expiry/ExpiryDashboardWindow.h"
#include "app/expiry/ExpiryFormSheet.h"
#include "app/views/ElidingLabel.h"
#include "core/expiry/ExpiryStore.h"
#include "core/l10n/L10n.h"
#include "support/RenderLanguages.h"

#include "support/ScreenshotPath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace rendertest;

namespace {

// Makes an entry that expires at noon, local time, the given number of days from today: -3 is
// three days ago, 2 the day after tomorrow. Amount, currency, start date and muting keep their
// defaults for the caller to set.
TrackedExpiry item(
    const QString& id, const QString& name, qint64 days, ExpiryCategory category, ExpiryCycle cycle)
{
    TrackedExpiry entry;
    entry.id = id;
    entry.name = name;
    entry.category = category;
    entry.cycle = cycle;
    entry.expiryDate = QDateTime(QDate::currentDate().addDays(days), QTime(12, 0));
    return entry;
}

// One card of every urgency, with and without amounts, a muted one and a name too long to show.
QList<TrackedExpiry> cardsOfEveryUrgency()
{
    TrackedExpiry expired
        = item(u"expired"_qs, u"Passport"_qs, -3, ExpiryCategory::document, ExpiryCycle::oneTime);
    TrackedExpiry critical
        = item(u"critical"_qs, u"example.org"_qs, 2, ExpiryCategory::domain, ExpiryCycle::yearly);
    critical.amount = 69;
    critical.currency = u"CNY"_qs;
    // The one entry of this set with a start date, three years before its expiry, so that a
    // renewing item with past periods is drawn as well.
    critical.startDate = critical.expiryDate.addYears(-3);
    TrackedExpiry soon
        = item(u"soon"_qs, u"爱奇艺黄金VIP会员"_qs, 12, ExpiryCategory::streaming, ExpiryCycle::monthly);
    soon.amount = 25;
    soon.currency = u"CNY"_qs;
    soon.notificationsMuted = true;
    TrackedExpiry ok = item(u"ok"_qs,
        u"A cloud server with a very long name that cannot fit on one line of the card at all"_qs, 45,
        ExpiryCategory::server, ExpiryCycle::halfYearly);
    ok.amount = 9.9;
    ok.currency = u"USD"_qs;
    return { expired, critical, soon, ok };
}

// Everything a label asks for fits into it, or it elides on purpose.
void expectUnclipped(const QWidget& window, const char* what)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Hidden labels may not have been laid out, so their size says nothing. isVisibleTo asks
        // about visibility within this window, whether or not the window itself is on screen.
        // inherits compares the class name as text, namespace included: after a rename of the
        // class this exemption would stop working without a compile error.
        if (!label->isVisibleTo(&window) || label->text().isEmpty()
            || label->inherits("quorvel::ElidingLabel"))
            continue;
        // A wrapped label trades width for height, so the height it needs follows from the width
        // it was given. A label on one line is clipped as soon as it is narrower than its size
        // hint.
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << what << ": " << label->text().toStdString();
        else
            EXPECT_GE(label->width(), label->sizeHint().width())
                << what << ": " << label->text().toStdString();
    }
}

} // namespace

// Takes one window through its states in a fixed order: empty, filled, form open, save failed,
// list unreadable. Each step builds on the file the one before left in the store, so the steps
// cannot be swapped.
TEST(ExpiryRender, DashboardFormAndAlertInBothLanguages)
{
    for (const auto& [language, tag] : languages) {
        // Declared before the window, so the widgets are built, and at the end of the pass
        // destroyed, while this language is in force.
        LanguageScope scope(language);
        const QString suffix = QString::fromLatin1(tag);
        // Locals are destroyed in reverse order: the window goes first, then the store it refers
        // to, then the folder with its files. Moving this line below the store would remove the
        // folder first.
        QTemporaryDir folder;
        ExpiryStore store(folder.path());
        ExpiryDashboardWindow dashboard(store, [] { return std::optional<QString>(); });
        dashboard.showDashboard();
        expectUnclipped(dashboard, "empty dashboard");
        EXPECT_TRUE(dashboard.grab().save(screenshotPath(u"expiry-empty-"_qs + suffix)));

        store.save(cardsOfEveryUrgency());
        // The window was built on an empty store and is showing that state, so it has to be told
        // to read the items just saved.
        dashboard.reload();
        QApplication::processEvents();
        expectUnclipped(dashboard, "cards");
        // expectUnclipped passes over the eliding labels, so a card squeezed below the height of
        // its lines would go unnoticed there. The card's own height is compared with its hint for
        // that reason.
        for (const ExpiryCard* card : dashboard.cards())
            EXPECT_GE(card->height(), card->sizeHint().height()) << card->itemID().toStdString();
        EXPECT_TRUE(dashboard.grab().save(screenshotPath(u"expiry-cards-"_qs + suffix)));

        dashboard.addTapped();
        ExpiryFormSheet* sheet = dashboard.activeSheet();
        // ASSERT leaves the test at once, where EXPECT would go on and dereference a null sheet.
        ASSERT_TRUE(sheet);
        sheet->form().nameField()->setText(u"Domain renewal"_qs);
        QApplication::processEvents();
        expectUnclipped(*sheet, "form");
        EXPECT_TRUE(sheet->grab().save(screenshotPath(u"expiry-form-"_qs + suffix)));

        // A folder where the file should be: the save fails and the alert comes over the sheet.
        ASSERT_TRUE(QFile::remove(store.filePath()) && QDir().mkpath(store.filePath()));
        // Emitting the signal stands in for a press of the save button. The alert is looked up on
        // the next line without running events, so the save and the alert must both happen inside
        // this call, and the alert must not block: with a nested event loop the test would hang
        // here.
        emit sheet->saveRequested();
        auto* alert = sheet->findChild<QMessageBox*>(u"expiry-alert"_qs);
        ASSERT_TRUE(alert);
        QApplication::processEvents();
        // The button has to carry the app's own translation, as the text Qt supplies for a
        // standard button depends on Qt's translations and not on the language set here.
        EXPECT_EQ(alert->button(QMessageBox::Ok)->text(), L10n::tr(L10nKey::commonOK));
        EXPECT_TRUE(alert->grab().save(screenshotPath(u"expiry-alert-"_qs + suffix)));
        alert->close();
        sheet->close();

        // The list that could not be read is said so, with where it is, instead of an empty list.
        dashboard.reload();
        QApplication::processEvents();
        // The folder still stands at the path of the file, so the reload above fails to read it.
        // The notice is found by object name, and no match gives null.
        const auto* unreadable = dashboard.findChild<QWidget*>(u"expiry-unreadable"_qs);
        ASSERT_TRUE(unreadable);
        EXPECT_TRUE(unreadable->isVisible());
        expectUnclipped(dashboard, "unreadable list");
        EXPECT_TRUE(dashboard.grab().save(screenshotPath(u"expiry-unreadable-"_qs + suffix)));
    }
}

namespace {

// Hundreds of items as a long-time user has them: some with a price and a history, Chinese and
// long names now and then, in many currencies.
QList<TrackedExpiry> manyItems(int count)
{
    static const QStringList currencies { u"CNY"_qs, u"USD"_qs, u"EUR"_qs, u"JPY"_qs, u"GBP"_qs, u"HKD"_qs };
    QList<TrackedExpiry> list;
    for (int i = 0; i < count; ++i) {
        // The remainder by 25 is tested first, so 0, 25 and 50 get the long name although 25 is
        // odd. Of the rest, odd numbers get a Chinese name and even ones an English name.
        const QString name = i % 25 == 0
            ? u"A renewal with a name much too long for one line of its card, number %1"_qs.arg(i)
            : i % 2 ? u"视频会员 %1"_qs.arg(i)
                    : u"Item %1"_qs.arg(i);
        // Days run from -10 to 109 and then start over: item 130 gives 130 % 120 - 10 = 0, which
        // is today. The casts are not range-checked, so the moduli must not exceed the number of
        // values in each enum.
        TrackedExpiry entry = item(QString::number(i), name, i % 120 - 10, static_cast<ExpiryCategory>(i % 8),
            static_cast<ExpiryCycle>(i % 5));
        // Each third item stays without amount, currency and start date, which gives the cards
        // different contents and so different heights. Item 1 costs 10.9 in USD, the currency at
        // index 1.
        if (i % 3 != 0) {
            entry.amount = 9.9 + i;
            entry.currency = currencies.at(i % currencies.size());
            entry.startDate = entry.expiryDate.addYears(-2);
        }
        list.append(entry);
    }
    return list;
}

// Every line of the card at the height its text needs, one under the other, inside the card.
void expectLinesFit(const ExpiryCard& card)
{
    QList<const QLabel*> lines;
    for (const QLabel* label : card.findChildren<QLabel*>()) {
        if (label->inherits("quorvel::ElidingLabel"))
            lines.append(label);
    }
    // findChildren gives the labels in the order of the object tree, which need not be the order
    // on screen. The checks on neighbouring lines below need them from top to bottom.
    std::sort(lines.begin(), lines.end(), [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
    // In a helper ASSERT returns from the helper only, so the calling test goes on with its next
    // card. It also guards lines.first() further down against an empty list.
    ASSERT_GE(lines.size(), 2);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QLabel* line = lines[index];
        const std::string what = card.itemID().toStdString() + ": " + line->text().toStdString();
        EXPECT_GE(line->height(), ElidingLabel::lineHeight(line->font(), line->text())) << what;
        EXPECT_LE(line->geometry().bottom(), card.contentsRect().bottom()) << what;
        // QRect::bottom() is the last row inside the rectangle, y + height - 1. A line at 0 with
        // height 20 has its bottom at 19, so the next may start at 20: touching is fine, sharing a
        // row is not.
        if (index > 0) {
            EXPECT_GT(line->y(), lines[index - 1]->geometry().bottom()) << what;
        }
    }
    // A short name shows whole beside a countdown of days left. ("expired 10 days ago" keeps its
    // one line at full width, and the name gives way to it.)
    const QLabel* name = lines.first();
    const auto* countdown = card.findChild<QLabel*>(u"countdown"_qs);
    // The limit of 12 characters lets the generated short names through, such as "Item 499" with
    // 8, and leaves out the long ones, which are expected to elide.
    if (name->text().size() < 12 && countdown && !countdown->text().contains(u"expired"_qs)) {
        EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()))
            << card.itemID().toStdString();
    }
}

} // namespace

TEST(ExpiryRender, FiveHundredCardsEachAtItsOwnHeightBuiltOnlyWhereShown)
{
    const QList<TrackedExpiry> items = manyItems(500);
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        // The two sizes take different paths: with 5 items each one has its card, with 500 only a
        // small part of the list may be built.
        for (const qsizetype count : { 5, 500 }) {
            QTemporaryDir folder;
            ExpiryStore store(folder.path());
            store.save(items.first(count));
            ExpiryDashboardWindow dashboard(store, [] { return std::optional<QString>(); });
            dashboard.showDashboard();
            QApplication::processEvents();
            const QString name = u"expiry-%1-items-%2"_qs.arg(count).arg(QLatin1StringView(tag));
            EXPECT_TRUE(dashboard.grab().save(screenshotPath(name)));
            expectUnclipped(dashboard, "dashboard");
            const QList<ExpiryCard*> built = dashboard.cards();
            // The bound of 60 is an upper limit for a window that shows a few cards at a time, not
            // an exact count. If cards were built for the whole list this would be 500.
            if (count == 500)
                EXPECT_LT(built.size(), 60);
            else
                EXPECT_EQ(built.size(), count);
            QSet<int> heights;
            for (const ExpiryCard* card : built) {
                // Failures inside expectLinesFit are reported at the helper's own lines. The trace
                // adds which language and item count they belong to.
                SCOPED_TRACE(name.toStdString());
                expectLinesFit(*card);
                heights.insert(card->height());
            }
            if (count == 500) {
                EXPECT_GE(heights.size(), 2) << "cards with more lines are taller";
            }

            // Scrolled to the end, the last cards are there and laid out the same way.
            QScrollBar* scroll = dashboard.cardArea()->verticalScrollBar();
            scroll->setValue(scroll->maximum());
            QApplication::processEvents();
            // Asked for again after scrolling, since the cards now built need not be those in the
            // earlier list, whose pointers are not used past this point.
            const QList<ExpiryCard*> atTheEnd = dashboard.cards();
            // With bottom() the last row inside, a card at y 900 and 100 high gives 999 + 1 =
            // 1000, which must be the full height of its parent: the scrolled content ends exactly
            // with a card. The short list is exempt, as its content may not fill the view.
            EXPECT_TRUE(
                count < 500 || std::any_of(atTheEnd.begin(), atTheEnd.end(), [](const ExpiryCard* card) {
                    return card->geometry().bottom() + 1 == card->parentWidget()->height();
                }));
            for (const ExpiryCard* card : atTheEnd)
                expectLinesFit(*card);
        }
    }
}

TEST(ExpiryRender, TheCountdownKeepsOneLineAndTheNameTakesTheRest)
{
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        QTemporaryDir folder;
        ExpiryStore store(folder.path());
        TrackedExpiry overdue = item(u"overdue"_qs, u"Family plan of the music streaming service"_qs, -14,
            ExpiryCategory::streaming, ExpiryCycle::oneTime);
        overdue.amount = 15;
        store.save({ overdue });
        ExpiryDashboardWindow dashboard(store, [] { return std::optional<QString>(); });
        dashboard.showDashboard();
        QApplication::processEvents();
        // The name and the countdown share the width of the card, so the checks below mean
        // something only at a known window width. A changed default size stops the test here.
        ASSERT_EQ(dashboard.width(), 520);
        const ExpiryCard* card = dashboard.card(u"overdue"_qs);
        ASSERT_TRUE(card);
        const auto* countdown = card->findChild<QLabel*>(u"countdown"_qs);
        ASSERT_TRUE(countdown);
        // One line, whole.
        EXPECT_FALSE(countdown->wordWrap()) << tag;
        EXPECT_GE(countdown->width(), countdown->fontMetrics().horizontalAdvance(countdown->text())) << tag;
        EXPECT_LE(countdown->height(), ElidingLabel::lineHeight(countdown->font(), countdown->text())) << tag;
        // The name ends where the countdown's gap begins, and nothing overlaps.
        const QLabel* name = nullptr;
        // The label is searched by the full name, so text() has to return the whole name even
        // while less of it is painted. If it gave the shortened form, name would stay null and the
        // next assertion would stop the test.
        for (const QLabel* label : card->findChildren<QLabel*>()) {
            if (label->text() == overdue.name)
                name = label;
        }
        ASSERT_TRUE(name);
        // The pair of checks allows two pixels of play. With the name's last column at 300, the
        // countdown may start at 310, 311 or 312. A larger gap would mean that the name gave up
        // width it could have used.
        EXPECT_LE(name->geometry().right() + 10, countdown->x()) << tag;
        EXPECT_GE(name->geometry().right() + 10 + 2, countdown->x()) << tag;
        for (const QToolButton* button : card->findChildren<QToolButton*>())
            EXPECT_FALSE(button->geometry().intersects(countdown->geometry())) << tag;
        EXPECT_LE(countdown->geometry().right(), card->contentsRect().right()) << tag;
        // The detail line keeps the Chinese category in English too (a one-time item: no roll forward).
        QStringList texts;
        for (const QLabel* label : card->findChildren<QLabel*>())
            texts.append(label->text());
        EXPECT_TRUE(texts.join(u'\n').contains(u"流媒体 · "_qs)) << tag;
        EXPECT_TRUE(dashboard.grab().save(screenshotPath(u"expiry-overdue-"_qs + QLatin1StringView(tag))));
    }
}

TEST(ExpiryRender, TheDayArrowsAreDrawnInTheButtonTextColour)
{
    QPalette dark;
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3c));
    dark.setColor(QPalette::ButtonText, QColor(0xf2, 0xf2, 0xf7));
    dark.setColor(QPalette::Window, QColor(0x2c, 0x2c, 0x2e));
    // The dark pass is what shows a fixed icon colour: an arrow drawn in black could still pass
    // where the button text is black or nearly so.
    for (const QPalette& palette : { QApplication::palette(), dark }) {
        QWidget host;
        host.setPalette(palette);
        // The host owns the form and deletes it at the end of the pass. The palette is set on the
        // host before the form is made, so the form already has the right colours when it draws
        // its icons.
        auto* inside = new ExpiryAddForm(
            std::nullopt, [] { return std::optional<QString>(); }, &host);
        host.resize(inside->sizeHint());
        host.show();
        QApplication::processEvents();
        const QColor ink = palette.color(QPalette::ButtonText);
        int arrows = 0;
        for (const QPushButton* button : inside->findChildren<QPushButton*>()) {
            if (!button->objectName().endsWith(u"-later"_qs)
                && !button->objectName().endsWith(u"-earlier"_qs))
                continue;
            ++arrows;
            const QImage drawn = button->icon().pixmap(button->iconSize()).toImage();
            int inked = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor pixel = drawn.pixelColor(x, y);
                    const int off = std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green())
                        + std::abs(pixel.blue() - ink.blue());
                    // Counts solid pixels close to the text colour. The alpha limit drops the
                    // faint edges of antialiasing, and the three channel differences may add up to
                    // 11. For the dark ink (242, 242, 247) a pixel of (240, 240, 245) is off by 6
                    // and counts, while black is off by 731.
                    inked += pixel.alpha() > 128 && off < 12;
                }
            }
            EXPECT_GT(inked, 3) << button->objectName().toStdString();
        }
        // Buttons are picked by the ending of their object names, so without this count renamed
        // buttons would all be skipped and the test would pass having looked at nothing.
        EXPECT_EQ(arrows, 4);
    }
}
