// The clipboard history window under a full history: one search keystroke, from the text change
// to the list reloaded with its selection restored, over 1,000 entries (offscreen).
#include "app/clipboard/ClipboardHistoryListModel.h"
#include "app/clipboard/ClipboardHistoryListView.h"
#include "app/clipboard/ClipboardHistoryWindow.h"
#include "core/clipboard/AutoPasteCoordinator.h"
#include "core/clipboard/AutoPasteTargetWindows.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/clipboard/ClipboardPasteboard.h"
#include "core/clipboard/ClipboardPollTimer.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// Times a search keystroke in a real history window whose surroundings do nothing. The pasteboard
// and timer here report no changes and drop the callbacks they are given, so the history stays as
// writeHistory() wrote it. The benchmark creates the application first, since widgets need one,
// then writes the file, builds the monitor on its path and the window on the monitor, and finally
// changes the search text in the timed loop.
class IdlePasteboard final : public ClipboardPasteboard {
public:
    qint64 changeCount() const override { return 0; }
    std::optional<QStringList> types() const override { return QStringList(); }
    QByteArray data(const QString&) const override { return {}; }
    std::optional<QString> text() const override { return std::nullopt; }
    QList<QUrl> urls() const override { return {}; }
    bool writeText(const QString&) override { return true; }
    bool writeData(const QList<std::pair<QString, QByteArray>>&) override { return true; }
    void setChangeNotice(std::function<void()>) override { }
};

class IdleTimer final : public ClipboardPollTimer {
public:
    // The callback is dropped, so no poll ever runs, and isActive() stays false even after a
    // start.
    void start(std::chrono::milliseconds, std::function<void()>) override { }
    void stop() override { }
    bool isActive() const override { return false; }
};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = { name, nullptr };
    // Has to be set before the application is constructed, because Qt picks its platform plugin
    // there. It replaces a value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a widget application torn down among the static destructors crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// 1,000 text entries; all beyond the 200 unpinned ones pinned, so every one is kept.
QString writeHistory(const QTemporaryDir& dir)
{
    const QStringList words
        = { "meeting", "notes", "deploy", "error", "report", "budget", "会议", "invoice", "café", "fix" };
    QJsonArray array;
    for (int index = 0; index < 1000; ++index) {
        QStringList text;
        // 6 to 45 words, chosen by arithmetic so that runs are identical. Index 3 starts at 21 %
        // 10 = 1 and steps by 3: notes, report, invoice. As 3 and 10 share no factor, ten steps
        // visit all ten words.
        for (int word = 0; word < 6 + index % 40; ++word)
            text.append(words[(index * 7 + word * 3) % words.size()]);
        // The index is joined to the last word; the words hold no digits, so no two contents are
        // equal.
        const QString content = text.join(QLatin1Char(' ')) + QString::number(index);
        array.append(QJsonObject { { "id", QStringLiteral("id-%1").arg(index) }, { "kind", "text" },
            { "content", content }, { "preview", content.left(80) }, { "pinned", index >= 200 },
            { "createdAt", 700000000.0 - index } });
    }
    const QString path = dir.filePath("clipboard-history.json");
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
    // QSaveFile writes to a temporary file, and the history appears under its own name only with
    // this commit.
    file.commit();
    return path;
}

void SearchKeystrokeInWindow(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    IdlePasteboard pasteboard;
    ClipboardMonitor::Configuration configuration;
    // The file must exist before the monitor is built from this configuration.
    configuration.historyFilePath = writeHistory(dir);
    ClipboardMonitor monitor(pasteboard, std::make_unique<IdleTimer>(), configuration);
    SettingsModel settings(std::make_shared<PreferenceStore>(), QProcessEnvironment());
    UnavailableAutoPasteTrustChecker trust;
    UnavailableAutoPasteKeyPoster poster;
    UnavailableAutoPasteTargetWindows windows;
    // Drops the work it is given, so no delayed step runs during the measurement.
    const AutoPasteSequenceScheduler scheduler { [](double, std::function<void()>) {} };
    AutoPasteCoordinator coordinator({ settings, trust, poster, windows, scheduler, 1 }, {});
    // Declared last and so destroyed first, while the monitor and coordinator it was given still
    // exist.
    ClipboardHistoryWindow window(monitor, coordinator, scheduler);
    window.showForPick(std::nullopt);
    // Gives the reloads a selection to restore.
    window.listView().selectionModel()->select(window.model().index(3), QItemSelectionModel::ClearAndSelect);
    // Neighbouring texts differ, also from the last back to the first: QLineEdit emits no
    // textChanged when the text stays the same. The empty one brings back the whole list.
    const QString queries[] = { QStringLiteral("m"), QStringLiteral("me"), QStringLiteral("mee"), QString() };
    int next = 0;
    for (auto _ : state) {
        // The loop itself serves no events, so the time covers what happens before setText()
        // returns.
        window.searchField().setText(queries[next++ % 4]);
        benchmark::DoNotOptimize(window.model().rowCount());
    }
    // Counts the store and not the filtered list, which shows whether all 1,000 entries were
    // loaded.
    state.counters["rows"] = static_cast<double>(monitor.store().entries().size());
}
BENCHMARK(SearchKeystrokeInWindow)->Unit(benchmark::kMicrosecond);

} // namespace
