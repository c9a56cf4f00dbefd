/*
 * Runs the expiry dashboard against a store in a temporary folder and checks the cards, the stored
 * file, the alerts and the signals. The fixture's open() builds the window on that store, so tests
 * write their items first and then open. User actions are made by calling the dashboard's slots or
 * sending keys to the form, and the result is read back from the store as well as from the screen.
 * Two further tests use the add form alone, for pasting and for typed dates.
 */
#include "app/expiry/ExpiryAddForm.h"
#include "app/expiry/ExpiryCard.h"
#include "app/expiry/ExpiryDashboardWindow.h"
#include "app/expiry/ExpiryFormSheet.h"
#include "core/expiry/ExpiryStore.h"
#include "core/l10n/L10n.h"

#include "support/EventWait.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Makes an item due at noon, the given number of days from today; a negative number gives one
// already expired. The test of countdowns expects "0 days left" for today's item at any hour, so
// the days have to be counted by date and not by elapsed time.
TrackedExpiry dueIn(const QString& id, qint64 days, ExpiryCycle cycle = ExpiryCycle::oneTime)
{
    TrackedExpiry item;
    item.id = id;
    item.name = QStringLiteral("Item ") + id;
    item.category = ExpiryCategory::domain;
    item.cycle = cycle;
    item.expiryDate = QDateTime(QDate::currentDate().addDays(days), QTime(12, 0));
    return item;
}

QMessageBox* visibleAlert()
{
    // Alerts are looked for among all top-level widgets, and a closed one that still exists is
    // passed over. Returns null when none is showing.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<QMessageBox*>(widget); alert && alert->isVisible())
            return alert;
    }
    return nullptr;
}

// Return as the user presses it in a field: the sheet's Save answers it.
void pressReturn(QWidget* target)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &down);
}

// Member order matters: the dashboard refers to the store and the store writes to the folder.
// Being destroyed in reverse, the dashboard goes first and the folder last.
struct DashboardFixture : ::testing::Test {
    QTemporaryDir folder;
    std::unique_ptr<ExpiryStore> store = std::make_unique<ExpiryStore>(folder.path());
    std::optional<QString> clipboard;
    std::unique_ptr<ExpiryDashboardWindow> dashboard;
    int changes = 0;
    QList<TrackedExpiry> added;

    void open()
    {
        L10n::setCurrent(ResolvedAppLanguage::english);
        // The clipboard is read through a callback, so a test can change the member after the
        // window is open.
        dashboard = std::make_unique<ExpiryDashboardWindow>(*store, [this] { return clipboard; });
        // Connected before the dashboard is shown, so the change signalled on opening is counted.
        // Tests therefore start from one change, not zero.
        QObject::connect(dashboard.get(), &ExpiryDashboardWindow::changed, [this] { ++changes; });
        QObject::connect(dashboard.get(), &ExpiryDashboardWindow::itemAdded,
            [this](const TrackedExpiry& item) { added.append(item); });
        dashboard->showDashboard();
    }
    void TearDown() override
    {
        // Runs while the dashboard still exists, and closes alerts until none is visible, so that
        // none is left for the next test to find.
        while (QMessageBox* alert = visibleAlert())
            alert->close();
    }
    QStringList cardOrder() const
    {
        QStringList ids;
        for (ExpiryCard* card : dashboard->cards())
            ids.append(card->itemID());
        // Sorts by position on screen, because the order in which the dashboard lists its cards
        // need not be the order shown.
        std::sort(ids.begin(), ids.end(), [&](const QString& a, const QString& b) {
            return dashboard->card(a)->y() < dashboard->card(b)->y();
        });
        return ids;
    }
};

TEST_F(DashboardFixture, ATypedNameAndReturnStoreTheItemAndCloseTheSheet)
{
    store->save({ dueIn(u"far"_qs, 40) });
    open();
    EXPECT_EQ(changes, 1);
    dashboard->addTapped(); // Ctrl+N; the x11 test presses it
    ASSERT_TRUE(dashboard->activeSheet());
    pressReturn(dashboard->activeSheet()->form().nameField());
    EXPECT_TRUE(dashboard->activeSheet()) << "an empty name keeps the sheet open";
    // The spaces around the name are there to be trimmed: "Domain renewal" is what gets stored.
    dashboard->activeSheet()->form().nameField()->insert(u"  Domain renewal "_qs);
    pressReturn(dashboard->activeSheet()->form().nameField());
    EXPECT_FALSE(dashboard->activeSheet());
    const QList<TrackedExpiry> stored = store->load();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].name, u"Domain renewal"_qs) << "appended, trimmed";
    // Equal to its own upper-case form, so the generated id has no lower-case letters.
    EXPECT_EQ(stored[1].id, stored[1].id.toUpper());
    // The form was left at its defaults: a monthly cycle, and no reminders or amount set. The
    // default date, a month away, is at most 31 days off, which puts the new card above the one at
    // 40.
    EXPECT_EQ(stored[1].cycle, ExpiryCycle::monthly);
    EXPECT_FALSE(stored[1].reminderOffsets.has_value());
    EXPECT_FALSE(stored[1].amount.has_value());
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].id, stored[1].id);
    // One change came from opening and one from the save.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(cardOrder(), (QStringList { stored[1].id, u"far"_qs })) << "a month away comes before 40 days";
}

TEST_F(DashboardFixture, AFailedSaveKeepsTheSheetAndWhatWasTypedUnderTheAlert)
{
    // A folder that cannot be made: its parent is a file.
    QFile blocker(folder.filePath(u"blocker"_qs));
    // A folder cannot be created beneath a plain file, whatever rights the test runs with, so the
    // save is certain to fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The store is replaced before open(), since the dashboard keeps working with the one it was
    // given.
    store = std::make_unique<ExpiryStore>(folder.filePath(u"blocker/expiries"_qs));
    open();
    dashboard->addTapped();
    dashboard->activeSheet()->form().nameField()->insert(u"Server"_qs);
    pressReturn(dashboard->activeSheet()->form().nameField());
    ASSERT_TRUE(dashboard->activeSheet());
    EXPECT_EQ(dashboard->activeSheet()->form().nameField()->text(), u"Server"_qs);
    QMessageBox* alert = visibleAlert();
    ASSERT_TRUE(alert);
    // The alert belongs to the sheet, not the dashboard, so it appears above the form that is
    // still open.
    EXPECT_EQ(alert->parentWidget(), dashboard->activeSheet());
    EXPECT_TRUE(added.isEmpty());
    // Only the change from opening: a failed save announces neither an item nor a change.
    EXPECT_EQ(changes, 1);
}

TEST_F(DashboardFixture, MutingTwiceLeavesNoKeyAndTheDeleteButtonNamesItsItem)
{
    store->save({ dueIn(u"a"_qs, 3) });
    open();
    dashboard->muteTapped(u"a"_qs);
    EXPECT_EQ(store->load()[0].notificationsMuted, std::optional<bool>(true));
    dashboard->muteTapped(u"a"_qs);
    // Unmuting removes the value altogether instead of storing false.
    EXPECT_FALSE(store->load()[0].notificationsMuted.has_value());
    QByteArray bytes;
    {
        // The raw bytes are searched, because a key written with an empty value could also load as
        // absent. The block closes the file again.
        QFile file(store->filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    EXPECT_FALSE(bytes.contains("notificationsMuted"));

    QStringList names;
    // The buttons carry the item's id as their object name, which is how they are found. Having
    // been muted twice, the item offers "Mute" again.
    for (QToolButton* button : dashboard->card(u"a"_qs)->findChildren<QToolButton*>(u"a"_qs))
        names.append(button->accessibleName());
    EXPECT_EQ(names, (QStringList { u"Mute reminders for this item"_qs, u"Edit"_qs, u"Delete “Item a”"_qs }));
}

TEST_F(DashboardFixture, AnItemGoneFromTheFileIsReportedAndNothingIsWritten)
{
    store->save({ dueIn(u"a"_qs, 3) });
    open();
    // Empties the file behind the dashboard's back. Without a reload the card for the item is
    // still there to be acted on.
    store->save({});
    const QByteArray before = [&] {
        QFile file(store->filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    dashboard->editTapped(u"a"_qs);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->text(), u"This expiry no longer exists. Refresh and try again."_qs);
    EXPECT_FALSE(dashboard->activeSheet());
    // Closed first, or the next check would find this alert and not the one that muting has to
    // raise.
    visibleAlert()->close();
    dashboard->muteTapped(u"a"_qs);
    ASSERT_TRUE(visibleAlert());
    QFile after(store->filePath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite with different formatting would count as a change.
    EXPECT_EQ(after.readAll(), before);
    // Deleting what is gone rewrites the file unchanged, without an alert.
    visibleAlert()->close();
    dashboard->deleteTapped(u"a"_qs);
    EXPECT_FALSE(visibleAlert());
}

TEST_F(DashboardFixture, TheSpendLineSumsRecurringItemsPerCurrency)
{
    // The monthly 100 counts twelve times, giving ¥1,200 a year, and the yearly 36 counts once.
    // The one-time 50 is left out of the sums but is still one of the 3 tracked.
    TrackedExpiry monthly = dueIn(u"m"_qs, 10, ExpiryCycle::monthly);
    monthly.amount = 100;
    monthly.currency = u"CNY"_qs;
    TrackedExpiry yearly = dueIn(u"y"_qs, 20, ExpiryCycle::yearly);
    yearly.amount = 36;
    yearly.currency = u"USD"_qs;
    TrackedExpiry once = dueIn(u"o"_qs, 30);
    once.amount = 50;
    store->save({ monthly, yearly, once });
    open();
    const QLabel* spend = dashboard->findChild<QLabel*>(u"expiry-spend"_qs);
    ASSERT_TRUE(spend);
    EXPECT_TRUE(spend->isVisible());
    EXPECT_EQ(spend->text(), u"¥1,200 · $36/yr · 3 tracked"_qs);
    store->save({ once });
    // With only a one-time item left there is nothing to sum, so the line is hidden. The label
    // found earlier is used again, so reload() must keep it and not build a new one.
    dashboard->reload();
    EXPECT_FALSE(spend->isVisible());
}

TEST_F(DashboardFixture, CountdownsAreColouredByUrgencyAndHighlightFlashesOnlyAKnownCard)
{
    // The values sit on the edges of the bands: red up to and including 7 days, expired items too,
    // then orange from 8 to 30.
    const struct {
        qint64 days;
        QColor color;
    } cases[] = { { -3, QColor(0xff, 0x3b, 0x30) }, { 0, QColor(0xff, 0x3b, 0x30) },
        { 7, QColor(0xff, 0x3b, 0x30) }, { 8, QColor(0xff, 0x95, 0x00) }, { 30, QColor(0xff, 0x95, 0x00) } };
    QList<TrackedExpiry> items;
    for (const auto& row : cases)
        items.append(dueIn(QString::number(row.days), row.days));
    // Day 31 is kept out of the table because its colour comes from the palette and is not a fixed
    // value.
    items.append(dueIn(u"31"_qs, 31));
    store->save(items);
    open();
    for (const auto& row : cases) {
        const QLabel* countdown
            = dashboard->card(QString::number(row.days))->findChild<QLabel*>(u"countdown"_qs);
        EXPECT_EQ(countdown->palette().color(QPalette::WindowText), row.color) << row.days;
    }
    EXPECT_EQ(
        dashboard->card(u"-3"_qs)->findChild<QLabel*>(u"countdown"_qs)->text(), u"expired 3 days ago"_qs);
    EXPECT_EQ(dashboard->card(u"0"_qs)->findChild<QLabel*>(u"countdown"_qs)->text(), u"0 days left"_qs);
    EXPECT_EQ(
        dashboard->card(u"31"_qs)->findChild<QLabel*>(u"countdown"_qs)->palette().color(QPalette::WindowText),
        dashboard->palette().color(QPalette::PlaceholderText));

    // An id without a card must be passed over quietly. The flash may start only once events are
    // processed, hence the wait.
    dashboard->highlight(u"unknown"_qs);
    dashboard->highlight(u"30"_qs);
    ASSERT_TRUE(processEventsUntil([&] { return dashboard->card(u"30"_qs)->isFlashing(); }));
    EXPECT_FALSE(dashboard->card(u"8"_qs)->isFlashing());
}

TEST(ExpiryAddForm, AutofillBeepsOnBlankTextAndTheDatePickersFollowTheLanguage)
{
    // Blank text and, after the reset, no text at all each have to beep and leave the name empty.
    // The form reads this variable by reference, so it sees the reset.
    std::optional<QString> clipboard = u"  \n "_qs;
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    ExpiryAddForm form(std::nullopt, [&] { return clipboard; });
    int beeps = 0;
    QObject::connect(&form, &ExpiryAddForm::alerted, [&] { ++beeps; });
    form.pasteFromClipboard();
    clipboard.reset();
    form.pasteFromClipboard();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(form.nameField()->text(), QString());
    EXPECT_EQ(form.findChild<QDateTimeEdit*>(u"expiry-date"_qs)->locale().name(), u"zh_CN"_qs);
    L10n::setCurrent(ResolvedAppLanguage::english);
    // A new form is built after the language change, as the locale is checked for a form made in
    // that language.
    ExpiryAddForm english(std::nullopt, [&] { return clipboard; });
    EXPECT_EQ(english.findChild<QDateTimeEdit*>(u"expiry-date"_qs)->locale().name(), u"en_US"_qs);
    // Whole amounts show no decimals, so 12 does not become "12.0".
    EXPECT_EQ(ExpiryAddForm::plainAmountString(12), u"12"_qs);
    EXPECT_EQ(ExpiryAddForm::plainAmountString(9.9), u"9.9"_qs);
}

TEST(ExpiryAddForm, ADateTypedAsShownOrAsDigitsLandsInTheExpiryPicker)
{
    // Covers the shown form with dashes, eight bare digits, and months and days of one digit. In
    // "2026-2-3" the dash ends the month after one digit, while in "2028-10-5" the 1 must wait for
    // the 0.
    const struct {
        const char* typed;
        QDate date;
    } cases[] = { { "2026-12-16", QDate(2026, 12, 16) }, { "20261216", QDate(2026, 12, 16) },
        { "2026-2-3", QDate(2026, 2, 3) }, { "2026-1-31", QDate(2026, 1, 31) },
        { "2028-10-5", QDate(2028, 10, 5) } };
    L10n::setCurrent(ResolvedAppLanguage::english);
    for (const auto& row : cases) {
        // A fresh form for each case, so no date typed earlier carries over. The clipboard
        // callback is left empty because nothing is pasted here.
        ExpiryAddForm form(std::nullopt, {});
        form.show();
        // Keyboard focus takes effect only in the active window, so the form is made active before
        // the picker is focused.
        QApplication::setActiveWindow(&form);
        auto* picker = form.findChild<QDateTimeEdit*>(u"expiry-date"_qs);
        picker->setFocus(Qt::TabFocusReason); // as Tab arrives: the year is selected
        for (const char typed : std::string_view(row.typed)) {
            const QString text(QLatin1Char { typed });
            // Digit key codes follow one another, so '7' gives Key_0 + 7, which is Key_7.
            QKeyEvent press(QEvent::KeyPress, typed == '-' ? Qt::Key_Minus : Qt::Key_0 + (typed - '0'),
                Qt::NoModifier, text);
            QApplication::sendEvent(picker, &press);
        }
        // Leaving the field makes the picker take over whatever is still being typed, such as a
        // last single digit.
        picker->clearFocus();
        EXPECT_EQ(picker->date().toString(Qt::ISODate), row.date.toString(Qt::ISODate)) << row.typed;
        const std::optional<TrackedExpiry> entry = [&] {
            // The entry needs a name, so one is filled in before the date is read back through it.
            form.nameField()->setText(u"x"_qs);
            return form.makeEntry();
        }();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->expiryDate.date().toString(Qt::ISODate), row.date.toString(Qt::ISODate))
            << row.typed;
    }
}

TEST_F(DashboardFixture, AChangeRebuildsOnlyTheCardOfTheChangedItem)
{
    store->save({ dueIn(u"a"_qs, 3), dueIn(u"b"_qs, 5) });
    open();
    // The addresses are kept for comparison: the untouched card must be the same object
    // afterwards, and the muted one a new object.
    const ExpiryCard* a = dashboard->card(u"a"_qs);
    const ExpiryCard* b = dashboard->card(u"b"_qs);
    dashboard->muteTapped(u"b"_qs);
    EXPECT_EQ(dashboard->card(u"a"_qs), a);
    ASSERT_NE(dashboard->card(u"b"_qs), b);
    QStringList names;
    for (QToolButton* button : dashboard->card(u"b"_qs)->findChildren<QToolButton*>(u"b"_qs))
        names.append(button->accessibleName());
    // The rebuilt card shows the new state, since its button now offers to unmute.
    EXPECT_TRUE(names.contains(L10n::tr(L10nKey::expiryUnmuteTooltip)));
    EXPECT_EQ(dashboard->cards().size(), 2);
    dashboard->deleteTapped(u"a"_qs);
    EXPECT_EQ(cardOrder(), QStringList { u"b"_qs });
}

} // namespace
