#include "app/expiry/ExpiryAddForm.h"
#include "app/expiry/ExpiryCard.h"
#include "app/expiry/ExpiryDashboardWindow.h"
#include "app/expiry/ExpiryFormSheet.h"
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
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace rendertest;

namespace {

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
        if (!label->isVisibleTo(&window) || label->text().isEmpty()
            || label->inherits("quorvel::ElidingLabel"))
            continue;
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << what << ": " << label->text().toStdString();
        else
            EXPECT_GE(label->width(), label->sizeHint().width())
                << what << ": " << label->text().toStdString();
    }
}

} // namespace

TEST(ExpiryRender, DashboardFormAndAlertInBothLanguages)
{
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        const QString suffix = QString::fromLatin1(tag);
        QTemporaryDir folder;
        ExpiryStore store(folder.path());
        ExpiryDashboardWindow dashboard(store, [] { return std::optional<QString>(); });
        dashboard.showDashboard();
        expectUnclipped(dashboard, "empty dashboard");
        EXPECT_TRUE(dashboard.grab().save(screenshotPath(u"expiry-empty-"_qs + suffix)));

        store.save(cardsOfEveryUrgency());
        dashboard.reload();
        QApplication::processEvents();
        expectUnclipped(dashboard, "cards");
        for (const ExpiryCard* card : dashboard.cards())
            EXPECT_GE(card->height(), card->sizeHint().height()) << card->itemID().toStdString();
        EXPECT_TRUE(dashboard.grab().save(screenshotPath(u"expiry-cards-"_qs + suffix)));

        dashboard.addTapped();
        ExpiryFormSheet* sheet = dashboard.activeSheet();
        ASSERT_TRUE(sheet);
        sheet->form().nameField()->setText(u"Domain renewal"_qs);
        QApplication::processEvents();
        expectUnclipped(*sheet, "form");
        EXPECT_TRUE(sheet->grab().save(screenshotPath(u"expiry-form-"_qs + suffix)));

        // A folder where the file should be: the save fails and the alert comes over the sheet.
        ASSERT_TRUE(QFile::remove(store.filePath()) && QDir().mkpath(store.filePath()));
        emit sheet->saveRequested();
        auto* alert = sheet->findChild<QMessageBox*>(u"expiry-alert"_qs);
        ASSERT_TRUE(alert);
        QApplication::processEvents();
        EXPECT_EQ(alert->button(QMessageBox::Ok)->text(), L10n::tr(L10nKey::commonOK));
        EXPECT_TRUE(alert->grab().save(screenshotPath(u"expiry-alert-"_qs + suffix)));
        alert->close();
        sheet->close();

        // The list that could not be read is said so, with where it is, instead of an empty list.
        dashboard.reload();
        QApplication::processEvents();
        const auto* unreadable = dashboard.findChild<QWidget*>(u"expiry-unreadable"_qs);
        ASSERT_TRUE(unreadable);
        EXPECT_TRUE(unreadable->isVisible());
        expectUnclipped(dashboard, "unreadable list");
        EXPECT_TRUE(dashboard.grab().save(screenshotPath(u"expiry-unreadable-"_qs + suffix)));
    }
}
