#include "app/settings/BindingsTransfer.h"

#include "app/environment/AppEnvironment.h"
#include "app/environment/PlatformServices.h"
#include "app/settings/SettingsWiring.h"
#include "core/settings/SettingsModel.h"
#include "support/RenderLanguages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace rendertest;

TEST(BindingsTransfer, TheImportReviewShowsItsTextAboveReplaceAndCancel)
{
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        QTemporaryDir root;
        QProcessEnvironment variables;
        variables.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.path());
        SettingsModel settings(std::make_shared<PreferenceStore>(), variables);
        PlatformServices platform(variables);
        AppEnvironment environment(settings, variables, platform);
        BindingsTransfer& transfer = environment.settingsWindows().transfer();
        const QString document = root.filePath(QStringLiteral("exported.json"));
        transfer.exportTo(document, nullptr);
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
