#include "app/settings/BindingsTransfer.h"

#include "app/bindings/BindingsWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/PlatformServices.h"
#include "app/settings/SettingsKeysPage.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWiring.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace rendertest;

namespace {

// The application's environment over a bindings folder of its own.
struct TransferFixture {
    QTemporaryDir root;
    QProcessEnvironment variables = [this] {
        QProcessEnvironment made;
        made.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.path());
        return made;
    }();
    SettingsModel settings { std::make_shared<PreferenceStore>(), variables };
    PlatformServices platform { variables };
    AppEnvironment environment { settings, variables, platform };
};

bool exportSaid(TransferFixture& f)
{
    return f.environment.services().panel().statusMessage()
        == L10n::tr(L10nKey::exportConfigDoneFormat, QStringLiteral("exported.json"));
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
        QApplication::processEvents();
        const auto* text = review->findChild<QPlainTextEdit*>(QStringLiteral("importReviewText"));
        const auto* buttons = review->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(text && buttons);
        EXPECT_LT(text->geometry().bottom(), buttons->geometry().top());
        EXPECT_TRUE(
            review->grab().save(screenshotPath(QStringLiteral("import-review-") + QLatin1StringView(tag))));
        review->close();
    }
}

TEST(BindingsTransfer, TheKeysPageAnImportWasStartedFromSaysWhatItImported)
{
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        TransferFixture f;
        SettingsWiring& wiring = f.environment.settingsWindows();
        wiring.showSettings();
        SettingsWindow* window = wiring.settingsWindow();
        ASSERT_NE(window, nullptr);
        window->selectPage(SettingsPage::keys);
        auto* keys = qobject_cast<SettingsKeysPage*>(window->currentPage());
        ASSERT_NE(keys, nullptr);
        keys->resetToSeedBindings(); // a status the import must replace
        const QString before = keys->statusLabel()->text();

        const QString document = f.root.filePath(QStringLiteral("exported.json"));
        wiring.transfer().exportTo(document, window);
        ASSERT_TRUE(processEventsUntil([&f] { return exportSaid(f); }));
        wiring.transfer().importFrom(document, window);
        QMessageBox* review = wiring.transfer().review();
        ASSERT_NE(review, nullptr);
        QAbstractButton* replace = nullptr;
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
        EXPECT_EQ(f.environment.services().panel().statusMessage(), shown) << tag;
        EXPECT_TRUE(
            window->grab().save(screenshotPath(QStringLiteral("keys-imported-") + QLatin1StringView(tag))));
    }
}
