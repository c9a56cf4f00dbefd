/*
 * Exercises exporting the bindings, reviewing and accepting an import, and keeping a copy of a
 * bindings file that was edited by hand. Each test runs once for each render language over a fresh
 * environment in a temporary folder. Results are read where a user meets them: the panel's status
 * line, the keys page's label and the review's message box. An export ends off the main thread, so
 * a test has to wait for its status message before it imports the same file.
 */
#include "app/settings/BindingsTransfer.h"

#include "app/bindings/BindingsWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/PlatformServices.h"
#include "app/settings/SettingsKeysPage.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWiring.h"
#include "core/bindings/BindingDocumentCodec.h"
#include "core/bindings/BindingStore.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace rendertest;

namespace {

// The application's environment over a bindings folder of its own.
struct TransferFixture {
    // The order of the members matters. The folder must exist before `variables` reads its path,
    // and the environment takes the three members above it; destruction runs backwards, so the
    // folder is removed last.
    QTemporaryDir root;
    // Starts from an empty set and adds the one variable, so nothing set in the tester's own shell
    // reaches the services through it.
    QProcessEnvironment variables = [this] {
        QProcessEnvironment made;
        made.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.path());
        return made;
    }();
    SettingsModel settings { std::make_shared<PreferenceStore>(), variables };
    PlatformServices platform { variables };
    AppEnvironment environment { settings, variables, platform };
};

// Compares the whole status line with the text for `exported.json` in the current language. An
// export under another file name would not match, and a wait on this would run out.
bool exportSaid(TransferFixture& f)
{
    return f.environment.services().panel().statusMessage()
        == L10n::tr(L10nKey::exportConfigDoneFormat, QStringLiteral("exported.json"));
}

// The settings window shown on its keys page.
SettingsKeysPage* showKeys(TransferFixture& f)
{
    SettingsWiring& wiring = f.environment.settingsWindows();
    // Showing comes first, since the window is asked for right after it. Callers must check the
    // result for null: it is null without a window, and also when the current page is not the keys
    // page.
    wiring.showSettings();
    SettingsWindow* window = wiring.settingsWindow();
    if (!window)
        return nullptr;
    window->selectPage(SettingsPage::keys);
    return qobject_cast<SettingsKeysPage*>(window->currentPage());
}

} // namespace

TEST(BindingsTransfer, TheImportReviewShowsItsTextAboveReplaceAndCancel)
{
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        TransferFixture f;
        BindingsTransfer& transfer = f.environment.settingsWindows().transfer();
        const QString document = f.root.filePath(QStringLiteral("exported.json"));
        transfer.exportTo(document, nullptr);
        // Written off the main thread; the panel says so once it is.
        ASSERT_TRUE(processEventsUntil([&f] { return exportSaid(f); }));
        transfer.importFrom(document, nullptr);
        QMessageBox* review = transfer.review();
        ASSERT_NE(review, nullptr);
        // Lets the pending layout run, so that the positions compared below are the settled ones.
        QApplication::processEvents();
        const auto* text = review->findChild<QPlainTextEdit*>(QStringLiteral("importReviewText"));
        const auto* buttons = review->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(text && buttons);
        // Vertical positions grow downwards, so the text's bottom being smaller than the buttons'
        // top means that the two do not overlap.
        EXPECT_LT(text->geometry().bottom(), buttons->geometry().top());
        EXPECT_TRUE(
            review->grab().save(screenshotPath(QStringLiteral("import-review-") + QLatin1StringView(tag))));
        // Closed while this pass's environment still exists; the next language starts with a new
        // one.
        review->close();
    }
}

TEST(BindingsTransfer, AHugeTitleReachesTheReviewCutAndAtOnce)
{
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        TransferFixture f;
        QList<ActionBinding> bindings = BindingStore::seedBindings();
        // Only the first binding gets the title of 3,000,000 letters. The document is written with
        // the codec and not exported, so the import is the first step that has to deal with its
        // length.
        bindings.first().title = QString(3'000'000, QLatin1Char('W'));
        const QString document = f.root.filePath(QStringLiteral("huge-title.quorvel"));
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BindingDocumentCodec::encode(bindings));
        file.close();

        // Started once the file is on disk, so the limit covers the import, the building of the
        // review and its first layout, but not the encoding.
        QElapsedTimer timer;
        timer.start();
        f.environment.settingsWindows().transfer().importFrom(document, nullptr);
        QMessageBox* review = f.environment.settingsWindows().transfer().review();
        ASSERT_NE(review, nullptr);
        QApplication::processEvents();
        const QImage shot = review->grab().toImage(); // lays the text out
        // Laying the whole title out took minutes.
        EXPECT_LT(timer.elapsed(), 10'000) << tag;
        const auto* text = review->findChild<QPlainTextEdit*>(QStringLiteral("importReviewText"));
        ASSERT_NE(text, nullptr);
        // The limit is for the complete review text, so a title of 3,000,000 letters cannot have
        // passed through whole.
        EXPECT_LT(text->toPlainText().size(), 20'000) << tag;
        // Looks for the end of the cut title: 200 of its letters, the closing quote and then the
        // ellipsis. A longer run of letters would match too; the size limit above bounds that.
        EXPECT_TRUE(text->toPlainText().contains(QString(200, QLatin1Char('W')) + QStringLiteral("\"\u2026")))
            << tag;
        EXPECT_TRUE(
            shot.save(screenshotPath(QStringLiteral("import-review-huge-title-") + QLatin1StringView(tag))));
        review->close();
    }
}

TEST(BindingsTransfer, TheKeysPageAnImportWasStartedFromSaysWhatItImported)
{
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        TransferFixture f;
        SettingsWiring& wiring = f.environment.settingsWindows();
        SettingsKeysPage* keys = showKeys(f);
        ASSERT_NE(keys, nullptr);
        QWidget* window = keys->window();
        keys->resetToSeedBindings(); // a status the import must replace
        const QString before = keys->statusLabel()->text();

        const QString document = f.root.filePath(QStringLiteral("exported.json"));
        // The window goes along with the export and the import, in place of the null of the tests
        // above. That ties the import to this keys page, whose label is read at the end.
        wiring.transfer().exportTo(document, window);
        ASSERT_TRUE(processEventsUntil([&f] { return exportSaid(f); }));
        wiring.transfer().importFrom(document, window);
        QMessageBox* review = wiring.transfer().review();
        ASSERT_NE(review, nullptr);
        QAbstractButton* replace = nullptr;
        // Found by its role because the button's text changes with the language.
        for (QAbstractButton* button : review->buttons()) {
            if (review->buttonRole(button) == QMessageBox::AcceptRole)
                replace = button;
        }
        ASSERT_NE(replace, nullptr);
        replace->click();
        QApplication::processEvents();
        const QString shown = keys->statusLabel()->text();
        EXPECT_NE(shown, before) << tag;
        // The count, as the panel's status line has it.
        EXPECT_TRUE(shown.contains(QString::number(f.environment.bindings().bindings().size()))) << tag;
        // The page and the panel must show the same sentence, not two wordings of one result.
        EXPECT_EQ(f.environment.services().panel().statusMessage(), shown) << tag;
        EXPECT_TRUE(
            window->grab().save(screenshotPath(QStringLiteral("keys-imported-") + QLatin1StringView(tag))));
    }
}

TEST(BindingsTransfer, AKeyRemovedAfterAHandEditSaysWhereTheEditedFileIsKept)
{
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        TransferFixture f;
        SettingsKeysPage* keys = showKeys(f);
        ASSERT_NE(keys, nullptr);

        const QString path = *f.environment.bindings().bindingsFilePath();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray handEdited = file.readAll();
        file.close();
        // Changes each title in the file, for example "Files" to "My Files". The pattern relies on
        // the spaces around the colon; if the file were written without them nothing would be
        // replaced, and the file would not count as edited.
        handEdited.replace("\"title\" : \"", "\"title\" : \"My ");
        // Written straight to disk, past the application. The test runs no event loop between this
        // and the removal, so the removal is what has to notice the edit.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(handEdited);
        file.close();

        // Taken from the list the application holds, not from the edited file.
        const std::optional<QString> key = f.environment.bindings().bindings().first().directKey;
        ASSERT_TRUE(key);
        keys->selectKey(*key);
        keys->removeSelectedKey();
        const QStringList backups
            = QDir(f.root.path()).entryList({ QStringLiteral("bindings-backup-*.json") }, QDir::Files);
        // Exactly one copy: none would mean that the edit was lost, and a second that the removal
        // kept it twice.
        ASSERT_EQ(backups.size(), 1) << tag;
        QFile kept(f.root.filePath(backups.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), handEdited);
        // Two sentences joined by a space: the removal with the key in upper case, then the name
        // of the file that was kept.
        EXPECT_EQ(keys->statusLabel()->text(),
            L10n::tr(L10nKey::settingsRemovedKeyFormat, key->toUpper()) + QLatin1Char(' ')
                + L10n::tr(L10nKey::bindingsEditedElsewhereKeptFormat, backups.first()))
            << tag;
        // More than the line holds: cut there, and read whole in its tooltip, at the window's first
        // size and at its smallest.
        QLabel* status = keys->statusLabel();
        QWidget* window = keys->window();
        // Both sizes are read before the first resize, so the window's first size is still the
        // real one. Grabbing the label after each resize makes it paint at that width before its
        // tooltip is checked.
        for (const QSize size : { window->size(), window->minimumSize() }) {
            window->resize(size);
            (void)status->grab();
            EXPECT_EQ(status->toolTip(), status->text()) << tag;
            EXPECT_TRUE(status->toolTip().contains(backups.first())) << tag;
        }
    }
}
