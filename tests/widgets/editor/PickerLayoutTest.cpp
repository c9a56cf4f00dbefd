/*
 * Opens the two picker panels over a 720 by 488 owner window, in English and in Simplified
 * Chinese, and measures whether their visible texts fit. The fixture switches the process-wide
 * language before each run and restores English afterwards. Each test presents its picker, brings
 * it into the state to be measured, checks the widths and optionally saves a picture. The
 * application picker is measured twice, once while its scan is held back and once after the scan
 * has ended and links were added.
 */
#include "app/editor/AppCatalogScans.h"
#include "app/editor/AppPickerPanel.h"
#include "app/editor/BuiltInActionPickerPanel.h"
#include "app/editor/PickerList.h"

#include "core/l10n/L10n.h"
#include "core/panel/ActionCatalogMenuPresentation.h"
#include "core/panel/InstalledAppCatalogCache.h"
#include "support/EventWait.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>

#include <future>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Every button and one-line label shows its whole text; the rest is measured against its width.
void expectNoClippedText(QWidget* window, const char* what)
{
    // Hidden buttons are skipped, because only what the user can see has to fit.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            EXPECT_GE(button->width(), button->sizeHint().width())
                << what << ": " << qPrintable(button->text());
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // A wrapping label may be narrower than its text, so its height at the present width is
        // what counts.
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << what << ": " << qPrintable(label->text());
        else
            EXPECT_GE(label->width(), label->sizeHint().width()) << what << ": " << qPrintable(label->text());
    }
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        // The placeholder must leave more than 40 pixels free: a field 200 pixels wide takes a
        // text of at most 159.
        const int placeholder = field->fontMetrics().horizontalAdvance(field->placeholderText());
        EXPECT_LT(placeholder, field->width() - 40) << what << ": " << qPrintable(field->placeholderText());
    }
}

// Saved for a look by eye when QUORVEL_RENDER_DIR names a folder.
void saveRendering(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUORVEL_RENDER_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

class PickerLayoutTest : public ::testing::TestWithParam<ResolvedAppLanguage> {
protected:
    void SetUp() override { L10n::setCurrent(GetParam()); }
    void TearDown() override
    {
        // The language outlives the test, so later tests would otherwise run in Chinese. Waiting
        // for the pool keeps its jobs from running on into the next test.
        L10n::setCurrent(ResolvedAppLanguage::english);
        QThreadPool::globalInstance()->waitForDone();
    }

    QString suffix() const
    {
        // Keeps the pictures of the two languages from overwriting each other.
        return GetParam() == ResolvedAppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh");
    }

    QWidget owner;
};

TEST_P(PickerLayoutTest, BuiltInActionPickerTextsFit)
{
    BuiltInActionPickerPanel picker(
        ActionCatalogMenuPresentation::sections(ActionCatalogSurface::bindingPicker, {}, false));
    owner.resize(720, 488);
    owner.show();
    picker.present(&owner, [](std::optional<BuiltInActionDescriptor>) {});
    picker.list()->setCurrentRow(2);
    expectNoClippedText(&picker, "built-in picker");
    saveRendering(&picker, QStringLiteral("built-in-action-picker-") + suffix());
}

TEST_P(PickerLayoutTest, ApplicationPickerTextsFitWhileLoadingAndWithLinks)
{
    InstalledAppCatalogCache cache(300);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const InstalledAppList apps {
        { QStringLiteral("Firefox"), QStringLiteral("/a/firefox.desktop"), QStringLiteral("firefox"), {} },
        { QStringLiteral("微信"), QStringLiteral("/a/wechat.desktop"), {}, {} },
        { QStringLiteral("A very long application name that cannot fit in one row of the picker"),
            QStringLiteral("/a/long.desktop"), {}, {} },
    };
    AppCatalogScans scans(cache);
    // The scan blocks until the test releases it, which holds the picker in its loading state. It
    // has to run off this thread, since the release comes only after present() returns. The future
    // and the list are captured by value, so the scan works on its own copies.
    AppPickerPanel picker(scans, [released, apps] {
        released.wait();
        return apps;
    });
    owner.resize(720, 488);
    owner.show();
    picker.present(&owner, [](AppPickerPanel::Result) {});
    expectNoClippedText(&picker, "application picker, loading");
    saveRendering(&picker, QStringLiteral("application-picker-loading-") + suffix());

    release.set_value();
    // Events must be processed here for the picker to learn that the scan has ended.
    ASSERT_TRUE(processEventsUntil([&] { return !picker.isLoading(); }));
    for (const char* link : { "example.com", "docs.example.org/guide", "ombril.example" }) {
        picker.linkField()->setText(QString::fromUtf8(link));
        picker.addLinkButton()->click();
    }
    picker.list()->setCurrentRow(0);
    expectNoClippedText(&picker, "application picker, links");
    saveRendering(&picker, QStringLiteral("application-picker-") + suffix());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PickerLayoutTest,
    ::testing::Values(ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese));

} // namespace
