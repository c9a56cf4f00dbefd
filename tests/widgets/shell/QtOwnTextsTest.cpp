/*
 * Opens the bindings import dialog in Chinese, switches to English while it is open and reads the
 * texts that belong to Qt and not to the app. The same dialog, button and label are used
 * throughout, so the second half shows that open widgets are retranslated.
 */
#include "widgets/shell/LaunchedDelegate.h"

#include "app/environment/AppEnvironment.h"
#include "app/settings/BindingsTransfer.h"
#include "app/settings/SettingsWiring.h"
#include "core/settings/SettingsModel.h"
#include "support/ScreenshotPath.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace quorvel;

// Qt's own texts come from Qt's catalogues, installed with the app's language and swapped on a change.
TEST(QtOwnTexts, AFileDialogSpeaksTheAppLanguageAndFollowsAChange)
{
    LaunchedDelegate launched;
    launched.delegate->settings().setAppLanguage(AppLanguage::simplifiedChinese);
    BindingsTransfer& transfer = launched.delegate->environment()->settingsWindows().transfer();
    // Returns while the dialog is still open, so the test can go on to inspect it.
    transfer.importBindings(nullptr);
    QFileDialog* dialog = transfer.fileDialog();
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    const QPushButton* cancel = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    // This is the object name Qt's own file dialog gives the label, so finding it also means that
    // a native dialog was not used.
    const QLabel* fileNameLabel = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(fileNameLabel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    // Only checked to differ from the English text, which leaves the Chinese wording to Qt's
    // catalogue.
    EXPECT_NE(fileNameLabel->text(), QStringLiteral("File &name:"));
    // Not the working directory, which for a tray program is wherever it was started.
    EXPECT_NE(dialog->directory().absolutePath(), QDir::currentPath());
    dialog->grab().save(screenshotPath(QStringLiteral("qt-file-dialog-zh")));

    launched.delegate->settings().setAppLanguage(AppLanguage::english);
    // Qt tells open windows about changed translators through posted events, so the texts are read
    // only after these have been delivered.
    QApplication::processEvents();
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(fileNameLabel->text(), QStringLiteral("File &name:"));
    dialog->grab().save(screenshotPath(QStringLiteral("qt-file-dialog-en")));
    dialog->close();
}
