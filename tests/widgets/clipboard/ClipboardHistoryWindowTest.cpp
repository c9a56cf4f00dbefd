/*
 * Exercises the clipboard history window over a monitor that reads a history file written by the
 * test, with the pasteboard, the clock, other windows and key posting replaced by fakes. The
 * fixture's open() has to run before the window is used: it writes the seeds, builds monitor,
 * coordinator and window in that order, and diverts pastes into a list. Tests then send mouse and
 * key events, change the history or advance the fake clock, and read the outcome from model roles,
 * the hint text and the preview popup. Separate tests check the list model's change signals and
 * the popup's size arithmetic without a window.
 */
#include "app/clipboard/ClipboardHistoryWindow.h"
#include "app/clipboard/ClipboardHistoryListModel.h"
#include "app/clipboard/ClipboardHistoryListView.h"
#include "app/clipboard/ClipboardHistoryPreviews.h"
#include "app/clipboard/ClipboardOrderedSelection.h"
#include "app/clipboard/ClipboardPreviewPopup.h"
#include "app/views/OpenMenuKeys.h"
#include "core/clipboard/AutoPasteCoordinator.h"
#include "core/clipboard/AutoPasteFakes.h"
#include "core/clipboard/ByteCountText.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/clipboard/ClipboardTestSupport.h"
#include "core/clipboard/ClipboardTextPreviewPolicy.h"
#include "core/l10n/L10n.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"
#include "widgets/editor/PickerEvents.h"

#include <QAbstractItemModelTester>
#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Id and content are enough for an unpinned text entry. The field order matters, because the tests
// fill this struct by position.
struct Seed {
    QString id;
    QString content;
    bool pinned = false;
    QString kind = QStringLiteral("text");
    QJsonObject imageAsset = {};
};

// The history window over a monitor whose history file holds `seeds` (newest first), with a
// coordinator on fake windows; every paste goes through the hooks.
struct HistoryWindowFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the window goes before the coordinator, the
    // coordinator before the fakes handed to it, and the monitor before its pasteboard. Keep that
    // order when adding members.
    QTemporaryDir dir;
    FakePasteboard pasteboard;
    std::unique_ptr<ClipboardMonitor> monitor;
    FakeScheduler clock;
    FakeWindows windows;
    RecordingPoster poster { windows };
    SwitchableTrust trust;
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    std::unique_ptr<AutoPasteCoordinator> coordinator;
    std::unique_ptr<ClipboardHistoryWindow> window;
    // One element per paste. A paste of a single entry is wrapped in a list of one, so both hooks
    // can be checked the same way.
    QList<ClipboardEntryList> activations;
    int invalidations = 0;

    // May run again within a test, but `window` must be reset first: the monitor and coordinator
    // it was built on are replaced before the new window exists.
    void open(const QList<Seed>& seeds)
    {
        // The language is shared by the whole process and the expected texts are English. A test
        // that wants another language has to set it after open().
        L10n::setCurrent(ResolvedAppLanguage::english);
        QJsonArray array;
        for (const Seed& seed : seeds) {
            // All entries get the same creation time, so the expected row order rests on array
            // position and pins alone.
            QJsonObject object { { "id", seed.id }, { "kind", seed.kind }, { "content", seed.content },
                { "preview", seed.content }, { "pinned", seed.pinned }, { "createdAt", 700000000.0 } };
            if (!seed.imageAsset.isEmpty())
                object.insert("imageAsset", seed.imageAsset);
            array.append(object);
        }
        const QString path = dir.filePath("clipboard-history.json");
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(array).toJson());
        // QSaveFile puts the file at its final path on commit(), so this has to succeed before the
        // monitor is built with that path.
        ASSERT_TRUE(file.commit());
        ClipboardMonitor::Configuration configuration;
        configuration.historyFilePath = path;
        // The timer's state is not kept, so tests cannot trigger a poll through it. They change
        // the history by calling the monitor or the window.
        monitor = std::make_unique<ClipboardMonitor>(pasteboard,
            std::make_unique<FakePollTimer>(std::make_shared<FakePollTimer::State>()), configuration);
        AutoPasteCoordinator::Presentation presentation;
        presentation.status = [](const QString&) {};
        presentation.explain = [](AutoPasteCoordinator::Explanation, std::function<void(bool)>) {};
        coordinator = std::make_unique<AutoPasteCoordinator>(
            AutoPasteCoordinator::Services { settings, trust, poster, windows, clock.scheduler(), 1 },
            presentation);
        window = std::make_unique<ClipboardHistoryWindow>(*monitor, *coordinator, clock.scheduler());
        // Both hooks are needed: one receives pastes of a single entry, the other pastes of
        // several in order.
        window->paster().entryActivationHandlerForTesting
            = [this](const ClipboardEntry& entry) { activations.append({ entry }); };
        window->paster().entriesActivationHandlerForTesting
            = [this](const ClipboardEntryList& entries) { activations.append(entries); };
        window->orderedSelectionInvalidationHandlerForTesting = [this] { ++invalidations; };
        window->orderedSelection().windowReadyForOrderedPasteForTesting = true;
        window->showForPick(FocusReturnTarget { 200, 0x400001 });
    }
    ClipboardHistoryListModel& model() { return window->model(); }
    QString rowText(int row) { return model().data(model().index(row), Qt::DisplayRole).toString(); }
    QString shortcut(int row)
    {
        return model().data(model().index(row), ClipboardHistoryListModel::ShortcutRole).toString();
    }
    // The row's place in the Ctrl-picked order, counted from 1, or 0 when it is not picked. After
    // picking row 2 and then row 0, rows 0, 1 and 2 give 2, 0 and 1.
    int ordinal(int row)
    {
        return model().data(model().index(row), ClipboardHistoryListModel::OrdinalRole).toInt();
    }
    // In viewport coordinates, which is why the mouse events below go to the viewport and not to
    // the list view.
    QPoint centreOf(int row) { return window->listView().visualRect(model().index(row)).center(); }
    // Press and release land on the same row, since a release over another row picks nothing.
    void ctrlClick(int row)
    {
        pickertest::mouse(
            window->listView().viewport(), QEvent::MouseButtonPress, centreOf(row), Qt::ControlModifier);
        pickertest::mouse(
            window->listView().viewport(), QEvent::MouseButtonRelease, centreOf(row), Qt::ControlModifier);
    }
    // Adds to what the field already holds. Qt's key codes for letters are those of the capitals,
    // hence toUpper(), while the text argument keeps the character as typed.
    void typeInto(QWidget* field, const QString& text)
    {
        for (const QChar character : text)
            pickertest::press(field, character.toUpper().unicode(), Qt::NoModifier, QString(character));
    }
    QStringList ids(const ClipboardEntryList& entries)
    {
        QStringList list;
        for (const ClipboardEntry& entry : entries)
            list.append(entry.id);
        return list;
    }
};

// An image entry whose PNG is written to the assets folder of `dir`.
Seed imageSeed(const QString& id, const QByteArray& png, QSize size, const QTemporaryDir& dir)
{
    // The file is named after the hash of its bytes, and the same hash and byte count go into the
    // entry, so the record agrees with the file. Equal pictures would share one file, so tests
    // that need separate assets use different colours.
    const QString sha
        = QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex());
    const QString relativePath = QStringLiteral("clipboard-history-assets/") + sha + QStringLiteral(".png");
    QDir(dir.path()).mkpath(QStringLiteral("clipboard-history-assets"));
    EXPECT_TRUE(writeFile(dir.filePath(relativePath), png));
    const QJsonObject asset { { "relativePath", relativePath }, { "width", size.width() },
        { "height", size.height() }, { "byteCount", png.size() }, { "sha256", sha },
        { "uniformType", "public.png" } };
    // The entry's content is the relative path of its asset. `size` is recorded as given, so the
    // caller must pass the real size of the PNG.
    return { id, relativePath, false, "image", asset };
}

// The first seed becomes the top row: texts(3) gives "text 0" to "text 2" with ids id-0 to id-2,
// id-0 being the newest.
QList<Seed> texts(int count)
{
    QList<Seed> seeds;
    for (int index = 0; index < count; ++index)
        seeds.append({ QStringLiteral("id-%1").arg(index), QStringLiteral("text %1").arg(index) });
    return seeds;
}

TEST_F(HistoryWindowFixture, RowsShowTheirTextPinAndTheCtrlShortcutOfTheFirstNine)
{
    QList<Seed> seeds = texts(11);
    // The fifth seed is pinned so that sorting shows: it moves to row 0 and pushes "text 0" down
    // to row 1.
    seeds[4].pinned = true;
    open(seeds);
    ASSERT_EQ(model().rowCount(), 11);
    EXPECT_EQ(rowText(0), QStringLiteral("📌 Text · text 4")) << "pinned entries come first";
    EXPECT_EQ(rowText(1), QStringLiteral("Text · text 0"));
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(shortcut(row), QStringLiteral("Ctrl+%1").arg(row + 1));
    // Row 9 is the tenth row, and Ctrl+1 to Ctrl+9 are used up by rows 0 to 8.
    EXPECT_EQ(shortcut(9), QString());
    EXPECT_EQ(window->chordHintText(),
        QStringLiteral(
            "Return pastes the newest · hold Ctrl and pick in order, release to paste · Space to preview"));

    typeInto(&window->searchField(), QStringLiteral("text 1"));
    EXPECT_EQ(model().rowCount(), 2) << "text 1 and text 10";
    EXPECT_FALSE(window->isEmptyStateShown());
    // Typing continues after the earlier text, so the search is now "text 1zz", which no entry
    // contains.
    typeInto(&window->searchField(), QStringLiteral("zz"));
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_TRUE(window->isEmptyStateShown());
}

// Each letter is an entry. A copy while the window shows must not reset the view: a reset makes
// it (and its accessibility objects) start over on every copy.
TEST(ClipboardHistoryListModel, NewRowsAreInsertedAndRemovedUnlessKeptEntriesMoved)
{
    struct Case {
        QString before;
        QString after;
        int insertions;
        int removals;
        bool reset;
    };
    // The counts are signals, not rows, and one signal covers a run of neighbouring rows. Clearing
    // "abcd" is therefore 1 removal, while "axbyd" takes 2 insertions, for x and y, and 1 removal,
    // for c.
    const QList<Case> cases = {
        { "abcd", "xabc", 1, 1, false }, // a copy: newest on top, the oldest dropped
        { "abcd", "axbyd", 2, 1, false }, // a removal and insertions between kept rows
        { "abcd", "", 0, 1, false }, // the history cleared
        { "", "ab", 1, 0, false }, // the first copies
        { "abcd", "bacd", 0, 0, true }, // a copy of an older entry brings it to the top
    };
    // Entries made from the same letter are equal, so a letter kept from one list to the next
    // stands for an unchanged entry.
    const auto entries = [](const QString& letters) {
        ClipboardEntryList list;
        for (const QChar letter : letters) {
            ClipboardEntry entry;
            entry.id = entry.preview = letter;
            entry.content = entry.id;
            list.append(entry);
        }
        return list;
    };
    for (const Case& c : cases) {
        ClipboardHistoryListModel model;
        // Watches the model through all the changes below and aborts the run if a signal does not
        // fit the rows the model then reports.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(entries(c.before));
        // Counting starts after the first setRows(), so filling the model with the `before` rows
        // is not included.
        int insertions = 0, removals = 0, resets = 0;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removals; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
        // Pinning the first entry makes the "a" of "axbyd" differ from the "a" already shown while
        // its id stays the same, so the comparison below needs the model to refresh kept rows too.
        // The empty list is left out because first() requires an element.
        ClipboardEntryList after = entries(c.after);
        if (!after.isEmpty())
            after.first().pinned = true; // a kept row's new text arrives too
        model.setRows(after);
        EXPECT_EQ(model.rows(), after) << c.before.toStdString() << " -> " << c.after.toStdString();
        EXPECT_EQ(insertions, c.insertions) << c.after.toStdString();
        EXPECT_EQ(removals, c.removals) << c.after.toStdString();
        EXPECT_EQ(resets, c.reset ? 1 : 0) << c.after.toStdString();
    }
}

TEST_F(HistoryWindowFixture, RemoveActsOnTheClickedRowOrOnTheSelectionHoldingIt)
{
    open(texts(6));
    auto& selection = *window->listView().selectionModel();
    // Rows 1 to 3 form the selection. Row 5 is the clicked row outside it, row 2 the one inside
    // it, and -1 a click on no row.
    for (int row : { 1, 2, 3 })
        selection.select(model().index(row), QItemSelectionModel::Select);

    const auto removeTitle = [&](int clickedRow) {
        QMenu* menu = window->makeContextMenu(clickedRow);
        // Looked up by object name, because the visible title changes with the number of rows to
        // remove.
        QAction* remove = menu->findChild<QAction*>(QStringLiteral("remove"));
        const QString title
            = remove->isEnabled() ? remove->text() : QStringLiteral("(disabled) ") + remove->text();
        delete menu;
        return title;
    };
    EXPECT_EQ(removeTitle(5), QStringLiteral("Remove"));
    EXPECT_EQ(window->contextMenuRemovalRows(5), QList<int> { 5 });
    EXPECT_EQ(removeTitle(2), QStringLiteral("Remove 3 Selected"));
    EXPECT_EQ(removeTitle(-1), QStringLiteral("(disabled) Remove"));

    // Row 2 belongs to the selection, so rows 1, 2 and 3 go together. Texts 0, 4 and 5 remain,
    // which puts "text 4" on row 1.
    window->removeRows(window->contextMenuRemovalRows(2));
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(rowText(1), QStringLiteral("Text · text 4"));
    // Removing the last row selects the new last row.
    window->removeRows({ 2 });
    // Row 2 was the last of three rows. With two left, the selection has to land on row 1.
    ASSERT_EQ(window->listView().selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(window->listView().selectionModel()->selectedRows().first().row(), 1);
}

// The menu's own keys run the highlighted item, whatever bare key another item shows: Return,
// Enter or Space on "Remove" removes, where "Paste Selected" shows Return and "Preview" Space.
struct HistoryContextMenuKey : HistoryWindowFixture, ::testing::WithParamInterface<Qt::Key> { };

TEST_P(HistoryContextMenuKey, RunsTheHighlightedItem)
{
    const Qt::Key key = GetParam();
    // Declared before the menu is made, so it is in place for all keys sent to the menu.
    const OpenMenuKeys menuKeys;
    // With 81 letters the first entry is long enough to have a preview, so a Space wrongly taken
    // as "Preview" would show up in `presented`.
    open({ { "long", QString(81, QLatin1Char('x')) }, { "short", "short" } });
    QList<int> presented;
    window->previews().presentationHandlerForTesting = [&](int row) { presented.append(row); };
    // Running an item may destroy the menu, so the checks below accept a null pointer, and the
    // final delete then does nothing.
    const QPointer<QMenu> menu = window->makeContextMenu(0);
    menu->popup(window->mapToGlobal(centreOf(0)));
    const QAction* remove = menu->findChild<QAction*>(QStringLiteral("remove"));
    ASSERT_TRUE(remove->isEnabled());
    // The limit of 8 steps ends the loop if Down never reaches "Remove"; the assertion after it
    // then reports that.
    for (int step = 0; step < 8 && menu->activeAction() != remove; ++step)
        pickertest::press(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), remove);

    QTest::keyClick(menu.data(), key);
    EXPECT_TRUE(activations.isEmpty()) << "nothing was pasted";
    EXPECT_TRUE(presented.isEmpty()) << "no preview opened";
    EXPECT_TRUE(!menu || !menu->isVisible());
    ASSERT_EQ(model().rowCount(), 1) << "the highlighted entry was removed";
    EXPECT_EQ(model().entry(0).id, QStringLiteral("short"));
    delete menu;
}

INSTANTIATE_TEST_SUITE_P(Keys, HistoryContextMenuKey,
    ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
    [](const ::testing::TestParamInfo<Qt::Key>& info) {
        // GoogleTest accepts letters, digits and underscores in these names and wants them unique.
        // "Return", "Enter" and "Space" meet both conditions.
        return QKeySequence(info.param).toString().toStdString();
    });

// A shown chord with Ctrl still runs its item while the menu is open; Alt alone leaves it open.
TEST_F(HistoryWindowFixture, ACtrlChordShownInTheContextMenuRunsItsItemAndAltKeepsTheMenu)
{
    const OpenMenuKeys menuKeys;
    open(texts(2));
    // Opened on the second row, so that pinning its entry visibly moves it: id-1 ends up on row 0.
    const QPointer<QMenu> menu = window->makeContextMenu(1);
    menu->popup(window->mapToGlobal(centreOf(1)));
    pickertest::press(menu, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(menu->isVisible());
    pickertest::press(menu, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(!menu || !menu->isVisible());
    EXPECT_TRUE(model().entry(0).pinned) << "the pinned entry moves to the top";
    EXPECT_EQ(model().entry(0).id, QStringLiteral("id-1"));
    delete menu;
}

TEST_F(HistoryWindowFixture, CtrlClickingCThenAPastesCThenAWhenCtrlComesUp)
{
    open({ { "A", "alpha" }, { "B", "beta" }, { "C", "gamma" } });
    // Replaces the real state of Ctrl and has to be set before the first pick, or the poll could
    // find the key up and end the chord early.
    window->orderedSelection().commandPressedStateForTesting = true;
    ctrlClick(2);
    ctrlClick(0);
    EXPECT_EQ(ordinal(2), 1);
    EXPECT_EQ(ordinal(0), 2);
    EXPECT_EQ(ordinal(1), 0);
    EXPECT_EQ(window->chordHintText(), QStringLiteral("2 selected in order · release Ctrl to paste"));
    EXPECT_TRUE(activations.isEmpty());

    // A drag off the row picks nothing.
    pickertest::mouse(
        window->listView().viewport(), QEvent::MouseButtonPress, centreOf(1), Qt::ControlModifier);
    pickertest::mouse(
        window->listView().viewport(), QEvent::MouseButtonRelease, centreOf(2), Qt::ControlModifier);
    EXPECT_EQ(ordinal(1), 0);

    EXPECT_TRUE(window->orderedSelection().isActive());
    // Nothing is pasted by this assignment itself. The poll has to notice the change, hence the
    // wait on the next line.
    window->orderedSelection().commandPressedStateForTesting = false;
    ASSERT_TRUE(waitUntil([&] { return !activations.isEmpty(); })) << "the 25 ms poll sees Ctrl up";
    // Pick order, not row order: A stands above C in the list but was picked second.
    EXPECT_EQ(ids(activations.first()), (QStringList { "C", "A" }));
    EXPECT_EQ(window->chordHintText(),
        QStringLiteral(
            "Return pastes the newest · hold Ctrl and pick in order, release to paste · Space to preview"));
    EXPECT_EQ(ordinal(2), 0);
}

TEST_F(HistoryWindowFixture, CtrlDigitsPickWithinTheRowsAndAVanishedPickCancelsTheChord)
{
    open(texts(2));
    window->orderedSelection().commandPressedStateForTesting = true;
    pickertest::press(&window->searchField(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_FALSE(window->orderedSelection().isActive())
        << "Ctrl+3 with two rows is consumed and does nothing";
    EXPECT_EQ(window->searchField().text(), QString());
    // Ctrl+2 means the second row, which holds id-1.
    pickertest::press(&window->searchField(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window->orderedSelection().ids(), QStringList { "id-1" });

    // Removed through the monitor, as when the history changes behind the window's back. Losing a
    // picked entry drops the whole chord and is reported once.
    monitor->remove({ QStringLiteral("id-1") });
    EXPECT_FALSE(window->orderedSelection().isActive());
    EXPECT_EQ(invalidations, 1);
    // Letting go of Ctrl after the cancellation must paste nothing. Calling finishIfNeeded()
    // directly checks that without waiting for the poll.
    window->orderedSelection().commandPressedStateForTesting = false;
    window->orderedSelection().finishIfNeeded(false);
    EXPECT_TRUE(activations.isEmpty());
}

TEST_F(HistoryWindowFixture, ReturnInTheSearchFieldPastesTheNewestMatch)
{
    open(texts(3));
    // Of the three texts just "text 1" matches, so the newest match is id-1 and not the top entry
    // id-0.
    typeInto(&window->searchField(), QStringLiteral("text 1"));
    pickertest::press(&window->searchField(), Qt::Key_Return);
    ASSERT_EQ(activations.size(), 1);
    EXPECT_EQ(ids(activations.first()), QStringList { "id-1" });

    // Down then Return takes the selected row instead.
    window->searchField().clear();
    // With the filter gone, the first Down reaches row 0 and the second row 1, which is id-1.
    pickertest::press(&window->searchField(), Qt::Key_Down);
    pickertest::press(&window->searchField(), Qt::Key_Down);
    pickertest::press(&window->searchField(), Qt::Key_Return);
    EXPECT_EQ(ids(activations.last()), QStringList { "id-1" });
}

TEST_F(HistoryWindowFixture, SpacePreviewsLongTextsAndFollowsTheSelection)
{
    // Row 0 has a preview for its length and row 2 for its line break, though it is short. Row 1
    // is a short single line and has none.
    open({ { "long", QString(81, QLatin1Char('x')) }, { "short", "short" }, { "lines", "one\ntwo" } });
    QList<int> presented;
    window->previews().presentationHandlerForTesting = [&](int row) { presented.append(row); };
    window->listView().setFocus();
    window->listView().selectionModel()->setCurrentIndex(
        model().index(0), QItemSelectionModel::ClearAndSelect);
    pickertest::press(&window->listView(), Qt::Key_Space);
    EXPECT_EQ(presented, QList<int> { 0 });
    // Down onto a row without a preview closes it; on to the next previewable row opens it.
    window->listView().selectionModel()->setCurrentIndex(
        model().index(1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(window->previews().keyboardPreviewRow(), std::nullopt);
    // The preview is closed at this point, so toggling opens it; on an open preview of the same
    // row it would not test this.
    window->previews().togglePreview(2);
    EXPECT_EQ(presented, (QList<int> { 0, 2 }));

    // The hover preview waits 0.22 s, restarting on another row.
    window->previews().closePreview();
    window->previews().hoveredRowChanged(0);
    // Row 0 is left after 0.2 s, just short of the delay. At 0.4 s in total row 2 has been hovered
    // for 0.2 s, still too short, and the last 0.02 s brings it to 0.22 s and opens it.
    clock.advance(0.2);
    window->previews().hoveredRowChanged(2);
    clock.advance(0.2);
    EXPECT_EQ(presented, (QList<int> { 0, 2 }));
    clock.advance(0.02);
    EXPECT_EQ(presented, (QList<int> { 0, 2, 2 }));
}

TEST_F(HistoryWindowFixture, AnImagePreviewShowsTheImageAndAHistoryChangeWhileItLoadsDropsIt)
{
    const QByteArray png = encodedImage(480, 48, "PNG");
    open({ imageSeed("img", png, QSize(480, 48), dir), { "t", "text" } });
    EXPECT_EQ(rowText(0), QStringLiteral("Image 480x48 PNG · ") + ByteCountText::fileSize(png.size()));

    ClipboardHistoryPreviews& previews = window->previews();
    previews.presentPreviewImmediately(0, true);
    ASSERT_TRUE(waitUntil([&] { return previews.popup() && previews.popup()->isVisible(); }));
    EXPECT_TRUE(previews.popup()->showsImage());
    // The picture keeps its width of 480, while the popup's height is 90 although the picture is
    // just 48 high.
    EXPECT_EQ(previews.popup()->size(), QSize(480, 90));

    previews.closePreview();
    // Starts loading the image again. No events are processed before the history changes on the
    // next line, so the change arrives ahead of the result.
    previews.presentPreviewImmediately(0, true);
    monitor->togglePin(QStringLiteral("t")); // a change of the history while the image loads
    bool loaded = false;
    // This load of the same image is requested after the preview's own, and its callback marks
    // when to look, so the popup is not checked before the image had time to come in. The entry is
    // now on row 1, because pinning "t" moved that one to the top.
    monitor->loadPreviewImage(model().entry(1), ClipboardHistoryPreviews::imagePreviewPixels,
        [&](std::optional<QImage>) { loaded = true; });
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    EXPECT_FALSE(previews.popup()->isVisible());
    EXPECT_EQ(previews.previewRow(), -1);
}

TEST_F(HistoryWindowFixture, ThePreviewTakesEachEntrysSizeWhateverItShowedBefore)
{
    // The phrase has 44 characters, so 600 copies make 26,400, cut to 25,000.
    const QString longText
        = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(600).left(25'000);
    open({ imageSeed("wide", encodedImage(480, 48, "PNG"), QSize(480, 48), dir),
        imageSeed("small", encodedImage(60, 40, "PNG", Qt::blue), QSize(60, 40), dir), { "long", longText },
        imageSeed("wide again", encodedImage(480, 48, "PNG", Qt::green), QSize(480, 48), dir) });
    // A long text fills the height; its width is the one measured for it, below the image's.
    const QSize textSize(
        ClipboardPreviewPopup::textWidth(
            ClipboardTextPreviewPolicy::bounded(longText, ClipboardTextPreviewPolicy::previewCharacterLimit),
            QTextEdit().font()),
        400);
    // The text has to be narrower than the wide image, or a popup that kept the image's width
    // would pass unnoticed.
    ASSERT_LT(textSize.width(), 480);
    ClipboardHistoryPreviews& previews = window->previews();
    window->listView().setFocus();
    window->listView().selectionModel()->setCurrentIndex(
        model().index(0), QItemSelectionModel::ClearAndSelect);
    previews.presentPreviewImmediately(0, true);
    // Down moves the preview to each row in turn; each shows at its own size.
    const QSize sizes[] = { QSize(480, 90), QSize(120, 90), textSize, QSize(480, 90) };
    // Row 0 is already being presented by the call above, so the selection moves from row 1 on.
    for (int row = 0; row < 4; ++row) {
        if (row > 0)
            window->listView().selectionModel()->setCurrentIndex(
                model().index(row), QItemSelectionModel::ClearAndSelect);
        // Images load in the background and the popup may still show the previous entry, so the
        // wait asks for the right row and the right kind of content; row 2 is the text.
        ASSERT_TRUE(waitUntil([&] {
            return previews.popup() && previews.popup()->isVisible() && previews.previewRow() == row
                && previews.popup()->showsImage() == (row != 2);
        })) << row;
        // Lets pending resize and layout events run before the size is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(previews.popup()->size(), sizes[row]) << row;
    }
    // And back from the wide image to the text, by hover this time.
    previews.closePreview();
    previews.presentPreviewImmediately(3, false);
    ASSERT_TRUE(waitUntil([&] { return previews.popup() && previews.popup()->showsImage(); }));
    previews.hoveredRowChanged(2);
    // Longer than the hover delay of 0.22 s, so the preview of row 2 is due.
    clock.advance(0.25);
    QCoreApplication::processEvents();
    EXPECT_FALSE(previews.popup()->showsImage());
    EXPECT_EQ(previews.popup()->size(), textSize);
}

// A display that leaves no room beside the list: the preview lies over it, whole on the display,
// and a pointer it opens under has not left the list; one that goes elsewhere has.
TEST_F(HistoryWindowFixture, WithNoRoomBesideTheListThePreviewLiesOverItAndStaysUnderAStillPointer)
{
    open({ { "long", QStringLiteral("a long line of copied text ").repeated(60) }, { "t", "text" } });
    const QRect display = window->screen()->availableGeometry();
    // The window fills the whole usable display, which leaves no side where the popup could go.
    window->setGeometry(display);
    QCoreApplication::processEvents();
    ClipboardHistoryPreviews& previews = window->previews();
    previews.presentPreviewImmediately(0, true);
    ASSERT_TRUE(previews.popup() && previews.popup()->isVisible());
    const QRect preview = previews.popup()->geometry();
    EXPECT_TRUE(display.contains(preview)) << preview.x() << "," << preview.y();
    const QWidget* viewport = window->listView().viewport();
    const QRect list(viewport->mapToGlobal(QPoint()), viewport->size());
    // The pointer position used next is the middle of this overlap, so the test stops here if
    // there is none.
    ASSERT_TRUE(list.intersects(preview));

    // The popup now covers the pointer, so the list reports no hovered row (-1) although the
    // pointer never moved off its area. The preview has to stay.
    QCursor::setPos(list.intersected(preview).center());
    previews.hoveredRowChanged(-1);
    EXPECT_TRUE(previews.popup()->isVisible());
    // Three pixels beyond the list's bottom right corner is outside the list, so the same -1 now
    // means that the pointer has left.
    QCursor::setPos(list.bottomRight() + QPoint(3, 3));
    previews.hoveredRowChanged(-1);
    EXPECT_FALSE(previews.popup()->isVisible());
}

TEST(ClipboardPreviewPopup, SizesFollowTheImageWithinTheirBounds)
{
    // The first picture keeps its width and is given a height of 90, the second is raised to 120
    // by 90 in both directions, and the third shrinks by a factor of 4 to 480 by 270.
    EXPECT_EQ(ClipboardPreviewPopup::imageSize(QSizeF(480, 48)), QSize(480, 90));
    EXPECT_EQ(ClipboardPreviewPopup::imageSize(QSizeF(60, 40)), QSize(120, 90));
    EXPECT_EQ(ClipboardPreviewPopup::imageSize(QSizeF(1920, 1080)), QSize(480, 270));
}

// Not a check: with QUORVEL_SCREENSHOT_DIR set, the window with a pin, badges and a text preview
// is saved there in English and in Chinese for a person to look at.
TEST_F(HistoryWindowFixture, ScreenshotsForReview)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUORVEL_SCREENSHOT_DIR is not set";
    const struct {
        ResolvedAppLanguage language;
        const char* name;
    } languages[]
        = { { ResolvedAppLanguage::english, "en" }, { ResolvedAppLanguage::simplifiedChinese, "zh" } };
    for (const auto& language : languages) {
        open({ { "a", "Meeting notes for Thursday: bring the quarterly figures and the new\nroadmap draft",
                   true },
            { "b", "https://example.org/docs/install" }, { "c", "/home/user/Report.pdf", false, "fileURL" },
            { "d", "git status" }, { "e", "合同第三条需要修改" }, { "f", "npm run build" } });
        // Has to follow open(), which switches back to English. retranslate() then renews the
        // texts of the window already built.
        L10n::setCurrent(language.language);
        window->retranslate();
        window->orderedSelection().commandPressedStateForTesting = true;
        // Picking row 3 before row 1 gives badges whose numbers run against the row order.
        ctrlClick(3);
        ctrlClick(1);
        window->previews().presentPreviewImmediately(0, true);
        ClipboardPreviewPopup* popup = window->previews().popup();
        ASSERT_NE(popup, nullptr);
        const QPixmap windowShot = window->grab();
        const QPixmap popupShot = popup->grab();
        QPixmap sheet(
            windowShot.width() + popupShot.width() + 24, std::max(windowShot.height(), popupShot.height()));
        sheet.fill(Qt::darkGray);
        QPainter painter(&sheet);
        painter.drawPixmap(0, 0, windowShot);
        painter.drawPixmap(windowShot.width() + 24, 60, popupShot);
        // Painting on the pixmap has to end before it is saved.
        painter.end();
        EXPECT_TRUE(
            sheet.save(QDir(folder).filePath(QStringLiteral("clipboard-history-%1.png").arg(language.name))));
        // The context menu with "Remove" highlighted, as Down brings it there.
        const QPointer<QMenu> menu = window->makeContextMenu(3);
        menu->popup(window->mapToGlobal(centreOf(3)));
        for (int step = 0;
             step < 8 && menu->activeAction() != menu->findChild<QAction*>(QStringLiteral("remove")); ++step)
            pickertest::press(menu, Qt::Key_Down);
        EXPECT_TRUE(menu->grab().save(
            QDir(folder).filePath(QStringLiteral("clipboard-history-menu-%1.png").arg(language.name))));
        delete menu;
        // Drops the Ctrl override and the picks while the window still exists, then destroys the
        // window, because the next open() replaces the monitor and coordinator under it.
        window->orderedSelection().commandPressedStateForTesting.reset();
        window->orderedSelection().reset(true);
        window.reset();
    }
}

TEST_F(HistoryWindowFixture, ARightClickKeepsTheOrderPickedWithCtrlAndScreenReadersHearTheOrder)
{
    open(texts(5));
    window->orderedSelection().commandPressedStateForTesting = true;
    ctrlClick(0);
    ctrlClick(2);
    // A plain right click on an unpicked row, which must neither join the order nor clear it: rows
    // 0 and 2 keep places 1 and 2, and row 4 stays at 0.
    pickertest::mouse(window->listView().viewport(), QEvent::MouseButtonPress, centreOf(4), Qt::NoModifier,
        Qt::RightButton);
    pickertest::mouse(window->listView().viewport(), QEvent::MouseButtonRelease, centreOf(4), Qt::NoModifier,
        Qt::RightButton);
    EXPECT_EQ(ordinal(0), 1);
    EXPECT_EQ(ordinal(2), 2);
    EXPECT_EQ(ordinal(4), 0);
    // The spoken text is the row's visible text with its place and the number of picks added. An
    // unpicked row reads exactly as shown.
    EXPECT_EQ(model().data(model().index(2), Qt::AccessibleTextRole).toString(),
        rowText(2) + QStringLiteral(", Selection order 2 of 2"));
    EXPECT_EQ(model().data(model().index(4), Qt::AccessibleTextRole).toString(), rowText(4));
}

TEST_F(HistoryWindowFixture, ALongRowScrollsNothingSidewaysAndTheHintShowsWhole)
{
    for (const auto language : { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
        QList<Seed> seeds = texts(3);
        // 400 wide letters without a space cannot be wrapped, so the row must cut its text short
        // to fit the list.
        seeds[1].content = QString(400, u'w');
        open(seeds);
        L10n::setCurrent(language);
        window->retranslate();
        // The size hint is taken after retranslate(), because the hint's wording, and with it the
        // room it needs, depends on the language.
        window->resize(window->sizeHint());
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->listView().horizontalScrollBar()->isVisible());
        const auto* hint = window->findChild<QLabel*>(QStringLiteral("ClipboardHistoryChordHint"));
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->text(), window->chordHintText());
        // Every line of the hint has room: its height is what its wrapped text needs.
        EXPECT_GE(hint->height(), hint->heightForWidth(hint->width())) << int(language);
        EXPECT_GE(
            hint->width(), std::min(hint->fontMetrics().horizontalAdvance(hint->text()), hint->width()));
        window.reset();
    }
    // Restores the shared language for tests that run later without calling open().
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST_F(HistoryWindowFixture, TheEmptyStateHasItsSymbolWithoutAnIconTheme)
{
    // Set before the window is built, so that theme lookups made during construction find nothing
    // and the symbol must come from elsewhere.
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    open({});
    ASSERT_TRUE(window->isEmptyStateShown());
    bool hasSymbol = false;
    // One label with a picture is enough; the test does not depend on which label carries it.
    for (const QLabel* label : window->findChildren<QLabel*>())
        hasSymbol = hasSymbol || !label->pixmap().isNull();
    EXPECT_TRUE(hasSymbol);
}

} // namespace
