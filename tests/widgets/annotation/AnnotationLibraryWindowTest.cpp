/*
 * Checks the window that lists saved annotations against a real library kept in a temporary
 * folder. The fixture saves generated pictures through the library, a window built on it reads
 * them into rows, and the tests compare rows, thumbnails and selection with the library's entries
 * and files. Saves are stamped by a fake clock, which makes the newest-first order predictable.
 * Thumbnails arrive later than the rows, so a test that looks at them has to let the window settle
 * first, and again after a reload or a scroll.
 */
#include "app/annotation/AnnotationLibraryWindow.h"
#include "app/annotation/AnnotationLibraryRowView.h"
#include "core/annotation/AnnotationLibrary.h"
#include "support/EncodedImage.h"
#include "support/RenderLanguages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using Source = AnnotationLibraryEntry::Source;

namespace {

class AnnotationLibraryWindowTest : public ::testing::Test {
protected:
    QString folder() const { return QDir(root.path()).filePath("annotation-library"); }
    // The suffix carries its own dot, because one entry owns several files named after its id:
    // ".png" for the picture and ".annotations.json" for the annotations.
    QString file(const QString& id, const char* suffix) const
    {
        return QDir(folder()).filePath(id + QLatin1StringView(suffix));
    }
    // The size is given separately from the picture bytes, and the document gets the same size
    // with no elements. Rows can therefore still state the size when the picture itself is
    // unreadable.
    AnnotationLibraryEntry save(const QByteArray& png, QSize size, Source source = Source::capture)
    {
        return library.save(std::nullopt, png, size.width(), size.height(),
            { { double(size.width()), double(size.height()) }, {} }, source);
    }
    AnnotationLibraryEntry saveSolid(QSize size, QColor colour, Source source = Source::capture)
    {
        return save(encodedImage("png", size, colour), size, source);
    }
    // Changes the picture behind the library's back while the entry stays listed. A failed ASSERT
    // here leaves only this helper, not the calling test.
    void overwritePNG(const QString& id, const QByteArray& bytes)
    {
        QFile png(file(id, ".png"));
        ASSERT_TRUE(png.open(QIODevice::WriteOnly | QIODevice::Truncate));
        png.write(bytes);
    }
    // Moves on by a minute at each call, the first giving 09:27 and the second 09:28. Entries
    // saved within the same real millisecond thus still have distinct, increasing times.
    QDateTime tick() { return QDateTime(QDate(2026, 3, 14), QTime(9, 26), Qt::UTC).addSecs(60 * ++minutes); }

    // Shows it, paints it, and waits until the rows in sight have their thumbnails or have
    // given up on them.
    static void settle(AnnotationLibraryWindow& window)
    {
        // The order matters: painting comes before the count is read, since rows in sight are what
        // thumbnails are wanted for. Reading the count earlier could find nothing pending and end
        // the wait too soon.
        window.show();
        (void)window.grab();
        // Blocks until an event arrives and has no time limit, so the pending count has to fall
        // for pictures that fail to load as well as for those that succeed.
        while (window.pendingThumbnails() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // The order of these members is needed: the library's initializer calls folder(), which reads
    // `root`, and its clock counts in `minutes`. Destruction runs in reverse, so the library is
    // gone before its folder is deleted.
    QTemporaryDir root;
    int minutes = 0;
    AnnotationLibrary library { folder(), 50, [this] { return tick(); } };
};

TEST_F(AnnotationLibraryWindowTest, AnEmptyLibraryShowsItsHintAndNoRows)
{
    // The constructor already fills the list and the status text, so they can be read without
    // showing the window.
    AnnotationLibraryWindow window(library);
    EXPECT_EQ(window.list().count(), 0);
    EXPECT_EQ(window.statusText(),
        QStringLiteral("Annotated screenshots appear here after you Copy or Save from the editor."));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Annotation Library"));
}

TEST_F(AnnotationLibraryWindowTest, RowsListPinnedFirstThenNewestWithTheCount)
{
    const AnnotationLibraryEntry first = saveSolid({ 1280, 720 }, Qt::red);
    const AnnotationLibraryEntry second = saveSolid({ 800, 600 }, Qt::green, Source::clipboard);
    const AnnotationLibraryEntry third = saveSolid({ 640, 480 }, Qt::blue);
    // Pinning the oldest entry separates the two sorting rules: by time alone the order would be
    // third, second, first, while with the pin it is first, third, second.
    library.setPinned(true, first.id);
    AnnotationLibraryWindow window(library);
    EXPECT_EQ(window.statusText(), QStringLiteral("3 saved · double-click to continue editing"));
    ASSERT_EQ(window.list().count(), 3);
    EXPECT_EQ(window.rowView(0)->title(), QStringLiteral("📌 Capture · 1280×720"));
    EXPECT_EQ(window.rowView(1)->title(), QStringLiteral("Capture · 640×480"));
    EXPECT_EQ(window.rowView(2)->title(), QStringLiteral("Clipboard · 800×600"));
    EXPECT_FALSE(window.rowView(1)->detail().isEmpty());
    // entries() runs parallel to the rows, so index 1 here is the same entry as row 1 above.
    EXPECT_EQ(window.entries().at(1).id, third.id);
    EXPECT_EQ(window.entries().at(2).id, second.id);
}

TEST_F(AnnotationLibraryWindowTest, ThumbnailsAreKeptAtRowSizeOnly)
{
    const AnnotationLibraryEntry large = saveSolid({ 3840, 2160 }, Qt::darkCyan);
    AnnotationLibraryWindow window(library);
    settle(window);
    const QImage thumbnail = window.thumbnail(large.id);
    // The size is taken in device-independent units because the thumbnail may hold more pixels on
    // a high-density screen. Its width must fill the thumbnail box and its height must fit within
    // it.
    const QSizeF shown = thumbnail.deviceIndependentSize();
    EXPECT_LE(shown.width(), AnnotationLibraryRowView::thumbnailSize.width());
    EXPECT_LE(shown.height(), AnnotationLibraryRowView::thumbnailSize.height());
    EXPECT_EQ(qRound(shown.width()), AnnotationLibraryRowView::thumbnailSize.width());
    // The limit is 204,800 bytes. The full picture at 4 bytes a pixel would take 3840 x 2160 x 4 =
    // 33,177,600, so keeping the decoded original would fail here.
    EXPECT_LT(thumbnail.sizeInBytes(), 200 * 1024);
    EXPECT_TRUE(window.rowView(0)->hasThumbnail());
}

TEST_F(AnnotationLibraryWindowTest, BadPicturesLeaveAnEmptyFrameInACompleteRow)
{
    const AnnotationLibraryEntry missing = saveSolid({ 300, 200 }, Qt::red);
    const AnnotationLibraryEntry truncated = saveSolid({ 300, 200 }, Qt::green);
    const AnnotationLibraryEntry bomb = saveSolid({ 300, 200 }, Qt::blue);
    // All three pictures are spoilt before the window exists, so it cannot have a good thumbnail
    // left over. One file is missing, one is cut to half its bytes and one is replaced by a
    // different PNG.
    ASSERT_TRUE(QFile::remove(file(missing.id, ".png")));
    const QByteArray png = encodedImage("png", { 300, 200 }, Qt::green);
    overwritePNG(truncated.id, png.left(png.size() / 2));
    overwritePNG(bomb.id, decompressionBombPNG());

    AnnotationLibraryWindow window(library);
    settle(window);
    ASSERT_EQ(window.list().count(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(window.rowView(row)->hasThumbnail()) << row;
        EXPECT_TRUE(window.rowView(row)->title().endsWith(QStringLiteral("300×200"))) << row;
        EXPECT_FALSE(window.rowView(row)->detail().isEmpty()) << row;
    }
    // A picture that cannot be shown must not cost the user the entry: the library still lists all
    // three.
    EXPECT_EQ(library.allEntries().size(), 3);
}

TEST_F(AnnotationLibraryWindowTest, AThumbnailOnceShownStaysAfterItsFileIsGone)
{
    const AnnotationLibraryEntry entry = saveSolid({ 300, 200 }, Qt::red);
    AnnotationLibraryWindow window(library);
    settle(window);
    ASSERT_TRUE(window.rowView(0)->hasThumbnail());
    ASSERT_TRUE(QFile::remove(file(entry.id, ".png")));
    // The reload happens after the file is gone, so the thumbnail in the row cannot have been read
    // from it again.
    window.reload();
    settle(window);
    EXPECT_TRUE(window.rowView(0)->hasThumbnail());
}

TEST_F(AnnotationLibraryWindowTest, OnlyRowsInSightAreDecoded)
{
    QList<AnnotationLibraryEntry> entries;
    // Hues go from 0 to 342 in steps of 18, which stays inside the valid range of 0 to 359. The
    // last one saved is the newest and takes row 0; the first one saved ends up in row 19.
    for (int i = 0; i < 20; ++i)
        entries.append(saveSolid({ 300, 200 }, QColor::fromHsv(i * 18, 200, 220)));
    AnnotationLibraryWindow window(library);
    settle(window);
    int decoded = 0;
    for (const AnnotationLibraryEntry& entry : entries)
        decoded += window.thumbnail(entry.id).isNull() ? 0 : 1;
    // How many rows fit depends on the window and row heights, so the count is only bounded: some
    // were decoded, but fewer than half of the 20.
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, 10);
    EXPECT_TRUE(window.rowView(0)->hasThumbnail());
    EXPECT_FALSE(window.rowView(19)->hasThumbnail());
    // Scrolling alone is not enough: settling again paints the rows that have come into sight and
    // waits for their thumbnails.
    window.list().scrollToBottom();
    settle(window);
    EXPECT_TRUE(window.rowView(19)->hasThumbnail());
}

TEST_F(AnnotationLibraryWindowTest, ButtonsWithoutASelectionDoNothing)
{
    saveSolid({ 300, 200 }, Qt::red);
    AnnotationLibraryWindow window(library);
    QStringList resumed;
    QObject::connect(
        &window, &AnnotationLibraryWindow::resumeRequested, [&](const QString& id) { resumed.append(id); });
    const QString status = window.statusText();
    // A new window has no row selected, so the three actions must neither fall back on the first
    // row nor change the status text.
    window.openSelected();
    window.togglePinSelected();
    window.deleteSelected();
    EXPECT_EQ(resumed.count(), 0);
    EXPECT_EQ(window.statusText(), status);
    EXPECT_EQ(library.allEntries().size(), 1);
    EXPECT_FALSE(library.allEntries().first().pinned);
}

TEST_F(AnnotationLibraryWindowTest, OpenAndADoubleClickAskToResumeTheEntry)
{
    saveSolid({ 300, 200 }, Qt::red);
    const AnnotationLibraryEntry newest = saveSolid({ 300, 200 }, Qt::green);
    AnnotationLibraryWindow window(library);
    QStringList resumed;
    QObject::connect(
        &window, &AnnotationLibraryWindow::resumeRequested, [&](const QString& id) { resumed.append(id); });
    // Nothing is pinned, so row 0 is the entry saved last.
    window.list().setCurrentRow(0);
    window.openSelected();
    // Emits the list's own signal in place of a real double-click, which would need a shown window
    // and a position. It must lead to the same request as the open action, hence the same id
    // twice.
    emit window.list().itemDoubleClicked(window.list().item(0));
    ASSERT_EQ(resumed.count(), 2);
    EXPECT_EQ(resumed, QStringList({ newest.id, newest.id }));
}

TEST_F(AnnotationLibraryWindowTest, UnpinningMovesTheEntryBelowLaterOnes)
{
    const AnnotationLibraryEntry older = saveSolid({ 300, 200 }, Qt::red);
    saveSolid({ 300, 200 }, Qt::green);
    library.setPinned(true, older.id);
    AnnotationLibraryWindow window(library);
    ASSERT_EQ(window.entries().first().id, older.id);
    window.list().setCurrentRow(0);
    // The window refreshes its own list after the change, so no reload is called. The entry falls
    // to the end because it goes back to its place by save time; having been pinned does not make
    // it newer.
    window.togglePinSelected();
    EXPECT_EQ(window.entries().last().id, older.id);
    EXPECT_FALSE(window.entries().last().pinned);
}

TEST_F(AnnotationLibraryWindowTest, TheSelectedEntryStaysSelectedThroughReloadsSoPinUnpinTogglesIt)
{
    saveSolid({ 300, 200 }, Qt::red);
    const AnnotationLibraryEntry middle = saveSolid({ 300, 200 }, Qt::green);
    saveSolid({ 300, 200 }, Qt::blue);
    // Both rounds share one library. The first leaves the middle entry unpinned and adds a yellow
    // one, so the order is then yellow, blue, middle, red, and the second round again starts with
    // the middle entry below the top.
    for (const auto& [language, tag] : rendertest::languages) {
        // Set before the window is built, so that its texts are made in this language. Being
        // declared first, it also outlives the window.
        rendertest::LanguageScope scope(language);
        AnnotationLibraryWindow window(library);
        // Gives an empty string unless exactly one row is selected, so a lost selection and a
        // doubled one both fail the comparison with the entry's id.
        const auto selectedID = [&window] {
            const QList<QListWidgetItem*> selected = window.list().selectedItems();
            return selected.size() == 1 ? window.entries().at(window.list().row(selected.first())).id
                                        : QString();
        };
        const auto rowOf = [&window](const QString& id) {
            for (int row = 0; row < window.entries().size(); ++row) {
                if (window.entries().at(row).id == id)
                    return row;
            }
            return -1;
        };
        // rowOf gives -1 for an entry that is not found, so this rules out both a missing entry
        // and one already at the top, where pinning would not visibly move it.
        ASSERT_GT(rowOf(middle.id), 0);
        window.list().setCurrentRow(rowOf(middle.id));

        window.togglePinSelected();
        EXPECT_EQ(window.entries().first().id, middle.id) << tag;
        EXPECT_TRUE(window.entries().first().pinned) << tag;
        EXPECT_EQ(selectedID(), middle.id) << tag;
        settle(window);
        EXPECT_TRUE(window.grab().save(
            screenshotPath(QStringLiteral("annotation-library-pinned-selected-") + QLatin1StringView(tag))));

        // A save elsewhere reloads the list under the user's selection.
        saveSolid({ 200, 100 }, Qt::yellow);
        // The new entry goes in below the pinned one and the rows are rebuilt. The selection has
        // to be restored by entry, or the next toggle would act on nothing or on another entry.
        window.reload();
        EXPECT_EQ(selectedID(), middle.id) << tag;

        window.togglePinSelected();
        ASSERT_GT(rowOf(middle.id), 0) << tag;
        EXPECT_FALSE(window.entries().at(rowOf(middle.id)).pinned) << tag << ": the second press unpins";
        EXPECT_EQ(selectedID(), middle.id) << tag;
    }
}

TEST_F(AnnotationLibraryWindowTest, DeleteRemovesTheRowAndTheEntrysFiles)
{
    const AnnotationLibraryEntry entry = saveSolid({ 300, 200 }, Qt::red);
    // Checked beforehand so that the files' absence at the end proves the deletion, not that they
    // were never written.
    ASSERT_TRUE(QFile::exists(file(entry.id, ".png")));
    ASSERT_TRUE(QFile::exists(file(entry.id, ".annotations.json")));
    AnnotationLibraryWindow window(library);
    window.list().setCurrentRow(0);
    window.deleteSelected();
    EXPECT_EQ(window.list().count(), 0);
    EXPECT_TRUE(library.allEntries().isEmpty());
    EXPECT_FALSE(QFile::exists(file(entry.id, ".png")));
    EXPECT_FALSE(QFile::exists(file(entry.id, ".annotations.json")));
}

TEST_F(AnnotationLibraryWindowTest, RendersInBothLanguages)
{
    QImage drawn(1600, 900, QImage::Format_RGB32);
    drawn.fill(QColor(40, 44, 52));
    {
        // The inner block ends the painter before the image is saved; an image should not be read
        // while a painter is still active on it.
        QPainter painter(&drawn);
        painter.fillRect(QRect(120, 120, 700, 420), QColor(230, 80, 60));
        painter.fillRect(QRect(900, 300, 500, 500), QColor(60, 160, 230));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawn.save(&buffer, "PNG");
    const AnnotationLibraryEntry pinned = save(bytes, drawn.size());
    library.setPinned(true, pinned.id);
    saveSolid({ 800, 600 }, QColor(90, 200, 120), Source::clipboard);
    saveSolid({ 1280, 720 }, QColor(240, 200, 60), Source::imported);
    // Left without its picture on purpose, so that the render also shows a row with an empty
    // frame. As the newest unpinned entry it comes right below the pinned one.
    const AnnotationLibraryEntry broken = saveSolid({ 640, 480 }, Qt::gray);
    ASSERT_TRUE(QFile::remove(file(broken.id, ".png")));
    for (const auto& [language, tag] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        AnnotationLibraryWindow window(library);
        settle(window);
        EXPECT_TRUE(window.grab().save(
            screenshotPath(QStringLiteral("annotation-library-") + QLatin1StringView(tag))));
        // A separate folder that nothing is saved to, so the second window shows its hint. The
        // library is declared before the window that refers to it and so outlives it.
        AnnotationLibrary nothing(QDir(root.path()).filePath("empty"));
        AnnotationLibraryWindow empty(nothing);
        empty.show();
        EXPECT_TRUE(empty.grab().save(
            screenshotPath(QStringLiteral("annotation-library-empty-") + QLatin1StringView(tag))));
    }
}

} // namespace
