// The renewal e-mail parser on a long mail, and the expiries.json store with 1,000 items.
#include "core/expiry/ExpiryEmailParser.h"
#include "core/expiry/ExpiryList.h"
#include "core/expiry/ExpiryReminderPlan.h"
#include "core/expiry/ExpiryStore.h"
#include "core/expiry/MonthDayDateDetector.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>
#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A fixed zone and a fixed moment, so the dates lie equally far ahead on whatever day or machine
// the benchmark runs.
const ExpiryCalendar calendar(QTimeZone("Europe/Berlin"));
const QDateTime asOf(QDate(2026, 12, 13), QTime(15, 0), QTimeZone("Europe/Berlin"));

// A receipt with a long quoted thread and legal footer, mixed Chinese and English, about 10 KiB.
QString longRenewalMail()
{
    QString mail
        = u"From: billing@example.net\nDate: Tue, 8 Dec 2026 09:12:00 +0000\nSubject: 续费提醒\n\n"
          "【爱奇艺】会员到期提醒\n尊敬的用户：您的爱奇艺黄金VIP会员将于2027年01月08日到期，续费价格 ¥25/月。\n"_qs;
    const QString paragraph
        = u"> On 2026-11-%1 you wrote: thanks for the invoice, the plan is fine and we will keep it for "
          u"now.\n"
          "Terms: the subscription renews automatically unless cancelled before the next billing date. "
          "Prices include VAT where applicable; 价格含税，如有疑问请联系客服。Order #%1-88412.\n"_qs;
    // Measured in UTF-8, where a Chinese character takes three bytes but counts as one in size().
    // A paragraph adds a little under 300 bytes, so about 35 are appended; starting at 10 keeps
    // every number at two digits and every paragraph equally long.
    for (int i = 10; mail.toUtf8().size() < 10 * 1024; ++i)
        mail += paragraph.arg(i);
    return mail;
}

void ParseLongMail(benchmark::State& state)
{
    const QString mail = longRenewalMail();
    // Today is given as the date of asOf, so the detector and the parser agree on it.
    const MonthDayDateDetector detector([] { return QDate(2026, 12, 13); });
    state.counters["utf16_units"] = double(mail.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpiryEmailParser::parse(mail, asOf, calendar, detector));
}
BENCHMARK(ParseLongMail)->Unit(benchmark::kMillisecond);

void ParseHugePaste(benchmark::State& state)
{
    const QString paste = longRenewalMail().repeated(100); // about 1 MB, read up to the input cap
    // A different detector from the one in ParseLongMail, so the two timings do not show the
    // effect of length alone.
    const NullDateDetector detector;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpiryEmailParser::parse(paste, asOf, calendar, detector));
}
BENCHMARK(ParseHugePaste)->Unit(benchmark::kMillisecond);

QList<TrackedExpiry> manyItems(int count)
{
    QList<TrackedExpiry> items;
    for (int i = 0; i < count; ++i) {
        TrackedExpiry item;
        item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        item.name = u"Subscription %1 / 会员"_qs.arg(i);
        item.category = ExpiryCategory::streaming;
        // Spreads the items over 2027: items 0 and 365 both expire on 1 January, item 364 on 31
        // December.
        item.expiryDate = QDateTime(QDate(2027, 1, 1).addDays(i % 365), QTime(9, 0), QTimeZone::utc());
        item.cycle = ExpiryCycle::monthly;
        item.amount = 9.9 + i;
        item.currency = u"CNY"_qs;
        item.note = u"Renew through the website; card ending 1234."_qs;
        item.startDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
        item.reminderOffsets = QList<qint64> { 30, 7, 1 };
        items.append(item);
    }
    return items;
}

void StoreLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    const ExpiryStore store(dir.path());
    // Saved before the loop so that load has a file to read; the count comes from Arg.
    store.save(manyItems(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.load());
}
BENCHMARK(StoreLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

void StoreSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const ExpiryStore store(dir.path());
    const QList<TrackedExpiry> items = manyItems(static_cast<int>(state.range(0)));
    // Makes sure that the first timed save already replaces a file, like those after it, and that
    // this same store wrote that file.
    store.save(items);
    for (auto _ : state)
        store.save(items);
}
BENCHMARK(StoreSave)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the dashboard does for every change: load afresh, edit, save the whole list.
void StoreLoadEditSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const ExpiryStore store(dir.path());
    store.save(manyItems(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QList<TrackedExpiry> items = store.load();
        // Flipping the flag makes each saved list differ from the one before. first() needs at
        // least one item, so the count given to Arg must stay above zero.
        items.first().notificationsMuted = !items.first().isMuted();
        store.save(items);
    }
}
BENCHMARK(StoreLoadEditSave)->Arg(1000)->Unit(benchmark::kMillisecond);

// A store that did not load the file itself decodes it before replacing it.
void StoreSaveUnknownFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QList<TrackedExpiry> items = manyItems(static_cast<int>(state.range(0)));
    ExpiryStore(dir.path()).save(items);
    // A new store for each save, as one kept across iterations would know the file from its own
    // earlier save. Its construction is part of the time.
    for (auto _ : state)
        ExpiryStore(dir.path()).save(items);
}
BENCHMARK(StoreSaveUnknownFile)->Arg(1000)->Unit(benchmark::kMillisecond);

// The badge and reminder work of one monitoring cycle, with every item far enough behind to
// take all 1200 roll-forward steps.
void AttentionAndRemindersOfAncientItems(benchmark::State& state)
{
    QList<TrackedExpiry> items = manyItems(static_cast<int>(state.range(0)));
    // manyItems makes the cycle monthly: from January 1800 to December 2026 there are 2,723
    // months, while 1,200 steps reach only January 1900. A much later date could end the rolling
    // early and measure less work.
    for (TrackedExpiry& item : items)
        item.expiryDate = QDateTime(QDate(1800, 1, 31), QTime(9, 0), QTimeZone::utc());
    for (auto _ : state) {
        // The reported time is the sum of both calls.
        benchmark::DoNotOptimize(ExpiryList::attentionSummary(items, asOf, 7, calendar));
        benchmark::DoNotOptimize(ExpiryReminderPlan::reminders(items, asOf, calendar));
    }
}
BENCHMARK(AttentionAndRemindersOfAncientItems)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
