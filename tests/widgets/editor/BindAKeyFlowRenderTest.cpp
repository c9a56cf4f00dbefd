/*
 * Draws the widgets of the key-binding flow once per entry of the shared languages list, checks
 * that captions get the room they ask for, and saves a picture of each widget. The first test
 * shows the URL sheet and then the group name prompt over one window; the second shows the key
 * menu for a bound and a free key, then the type menu. In each round a LanguageScope is opened
 * before the sheets and menus are built, so their texts are made under that language. Measuring
 * and grabbing come after a wait for the widget to be visible.
 */
#include "app/editor/AppGroupNamePrompt.h"
#include "app/editor/BindingEditorCoordinator.h"
#include "app/editor/BindingTypePickerMenu.h"
#include "app/editor/URLListEntrySheet.h"
#include "app/panel/PanelManageMenu.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"

#include "support/ScreenshotPath.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel;
using namespace rendertest;

namespace {

// A label shows all of its text when its size holds what it asks for.
void expectWhole(const QLabel* label, const char* what)
{
    // A wrapping label needs more height the narrower it is, so the need is asked for at the width
    // the layout really gave it; a plain sizeHint would assume another width.
    const QSize wanted = label->hasHeightForWidth()
        ? QSize(label->width(), label->heightForWidth(label->width()))
        : label->sizeHint();
    EXPECT_GE(label->height(), wanted.height()) << what;
    // A wrapping label may be narrower than its hint because it grows taller instead, so width is
    // only a demand for labels on one line.
    if (!label->wordWrap()) {
        EXPECT_GE(label->width(), wanted.width()) << what;
    }
}

// A longer caption asks for more width rather than more height, so width is the side that can fall
// short.
void expectWhole(const QPushButton* button, const char* what)
{
    EXPECT_GE(button->width(), button->sizeHint().width()) << what;
}

} // namespace

TEST(BindAKeyFlowRender, TheURLSheetAndTheNamePromptFitInBothLanguages)
{
    // A fixed style keeps size hints and pictures from depending on the desktop's default style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        QWidget window;
        window.resize(700, 500);
        URLListEntrySheet sheet;
        sheet.present(&window, QStringLiteral("q"), [](std::optional<QString>) {});
        sheet.textView()->setPlainText(QStringLiteral("example.org\nhttps://docs.example.org/guide\n"));
        processEventsUntil([&] { return sheet.isVisible(); });
        expectWhole(sheet.titleLabel(), "sheet title");
        expectWhole(sheet.bodyLabel(), "sheet body");
        expectWhole(sheet.bindButton(), "bind button");
        expectWhole(sheet.cancelButton(), "cancel button");
        EXPECT_TRUE(
            sheet.grab().save(screenshotPath(QStringLiteral("url-sheet-") + QString::fromLatin1(tag))));
        sheet.cancel();

        AppGroupNamePrompt::present(&window,
            { QStringLiteral("example.org"), QStringLiteral("docs.example.org") },
            [](std::optional<QString>) {});
        // present() hands back no prompt here, so it is looked for among the window's children;
        // the assert below decides whether it came.
        processEventsUntil([&] { return window.findChild<AppGroupNamePrompt*>() != nullptr; });
        AppGroupNamePrompt* prompt = window.findChild<AppGroupNamePrompt*>();
        ASSERT_NE(prompt, nullptr);
        processEventsUntil([&] { return prompt->isVisible(); });
        for (const QLabel* label : prompt->findChildren<QLabel*>())
            expectWhole(label, "prompt label");
        EXPECT_TRUE(
            prompt->grab().save(screenshotPath(QStringLiteral("group-name-") + QString::fromLatin1(tag))));
        // The window is local to the round, so the next round's findChild cannot meet this prompt
        // again.
        prompt->reject();
    }
}

// A panel whose only binding is an application group on G.
class OneGroupOnG final : public PanelManageMenuSource {
public:
    OneGroupOnG()
    {
        m_group.id = QStringLiteral("g");
        m_group.title = QStringLiteral("Writing");
        m_group.kind = ActionBindingKind::appGroup;
        m_group.directKey = QStringLiteral("g");
        m_group.globalTrigger = true;
    }
    QList<ActionBinding> allBindings() const override { return { m_group }; }
    // The match is exact, so a lower-case g is bound and q is free; one source thus gives the
    // second test both forms of the key menu.
    std::optional<ActionBinding> bindingForKey(const QString& key) const override
    {
        return key == QStringLiteral("g") ? std::optional(m_group) : std::nullopt;
    }
    QWidget* pickerWindow() const override { return nullptr; }

private:
    ActionBinding m_group;
};

TEST(BindAKeyFlowRender, TheKeyMenuAndTheTypeMenuRenderInBothLanguages)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The empty process environment keeps variables of the machine that runs the test out of the
    // settings.
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    settings.setGlobalTriggerModifier({ GlobalTriggerModifier::control, GlobalTriggerModifier::command });
    BindingEditorCoordinator coordinator;
    const OneGroupOnG source;
    // Declared after the source, coordinator and settings it is given, so it is destroyed before
    // them.
    PanelManageMenu manage(source, coordinator, settings);
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        for (const QString& key : { QStringLiteral("g"), QStringLiteral("q") }) {
            // The test owns the returned menu; it is hidden and then deleted at the end of each
            // key's round.
            std::unique_ptr<QMenu> menu(manage.makeManageMenu(key));
            menu->popup(QPoint(0, 0));
            processEventsUntil([&] { return menu->isVisible(); });
            EXPECT_GE(menu->width(), menu->sizeHint().width());
            EXPECT_TRUE(menu->grab().save(screenshotPath(
                QStringLiteral("key-menu-%1-%2")
                    .arg(key == QStringLiteral("g") ? "bound" : "free", QString::fromLatin1(tag)))));
            menu->hide();
        }
        BindingTypePickerMenu types;
        QWidget view;
        types.present(&view, QPoint(0, 0), [](std::optional<BindingEditorChoice>) {});
        processEventsUntil([&] { return types.menu()->isVisible(); });
        EXPECT_TRUE(types.menu()->grab().save(
            screenshotPath(QStringLiteral("type-menu-") + QString::fromLatin1(tag))));
        types.menu()->hide();
    }
}
