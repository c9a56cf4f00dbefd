/*
 * Tests the way from a chosen binding type to a finished draft: the coordinator opens a sheet,
 * picker, file dialog or name prompt, and what the user does there ends in a call of the
 * completion. FlowFixture holds the window and coordinator and appends each answer to one list,
 * where nullopt stands for nothing bound, so tests can check both what was answered and how often.
 * Name prompts are waited for through the event loop, while many other answers arrive inside the
 * call. Pickers are either replaced through the ForTesting hooks or driven through their own
 * buttons.
 */
#include "app/editor/BindingEditorCoordinator.h"

#include "app/editor/AppGroupNamePrompt.h"
#include "app/editor/BindAKeyFlowFileDialogs.h"
#include "app/editor/BindingTypePickerMenu.h"
#include "app/editor/PickerList.h"
#include "app/editor/URLListEntrySheet.h"
#include "app/views/DarkAppearanceColours.h"
#include "core/actions/AppGroupTarget.h"
#include "core/bindings/BindingDocumentCodec.h"
#include "core/editor/KeyGridEditor.h"
#include "support/EventWait.h"
#include "support/RenderLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using Answer = AppPickerPanel::Result;
using Drafts = QList<std::optional<KeyGridBindingDraft>>;

namespace {

// The completions capture the fixture's address, so answers land in this very object; a copy would
// not see them.
struct FlowFixture {
    QWidget window;
    BindingEditorCoordinator coordinator;
    // One entry per call of the completion, in order of arrival. Comparing the whole list with a
    // single nullopt therefore fails both when no answer came and when two did.
    Drafts received;

    FlowFixture() { window.resize(400, 300); }

    // Each call gives a new function, but they all append to the same list, so a test that must
    // tell two requests apart needs a list of its own for one of them.
    BindingEditorCoordinator::Completion completion()
    {
        return [this](std::optional<KeyGridBindingDraft> draft) { received.append(draft); };
    }

    // Goes through the whole sheet: opens it for key q, fills in the text and confirms. Afterwards
    // the sheet may be gone, still open on refused text, or followed by a name prompt.
    void typeURLs(const QString& text)
    {
        coordinator.enterURL(&window, QStringLiteral("q"), completion());
        URLListEntrySheet* sheet = coordinator.urlEntrySheet();
        // A failing ASSERT leaves only this helper, not the calling test, which then goes on to
        // its own checks.
        ASSERT_NE(sheet, nullptr);
        sheet->textView()->setPlainText(text);
        sheet->confirmBinding();
    }

    // Returns null when no prompt turned up, so callers assert on the result before using it.
    AppGroupNamePrompt* waitForPrompt()
    {
        processEventsUntil([this] { return window.findChild<AppGroupNamePrompt*>() != nullptr; });
        return window.findChild<AppGroupNamePrompt*>();
    }

    // The open dialog is found as a descendant of the window; null means that none is there.
    QFileDialog* fileDialog() const { return window.findChild<QFileDialog*>(); }

    // Picks the paths in the open file dialog as a user would, then confirms.
    void choose(const QString& path)
    {
        QFileDialog* dialog = fileDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so it
        // still runs QFileDialog's version.
        static_cast<QDialog*>(dialog)->accept(); // the dialog's own checks run as on a click
    }
};

void writeTestFile(const QString& path, const QByteArray& bytes = {})
{
    // The file object closes at the end of the function, which flushes the bytes before a test
    // reads the path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(BindAKeyFlow, OneURLBindsAtOnceWithoutNaming)
{
    FlowFixture f;
    // The blanks around the entry and the empty lines are dropped, which leaves one entry and so
    // no group.
    f.typeURLs(QStringLiteral("   GitHub.com/Quorvel  \n\n"));
    ASSERT_EQ(f.received.size(), 1);
    // Each entry is itself an optional, so it is checked before the arrows below reach into it.
    ASSERT_TRUE(f.received[0]);
    EXPECT_EQ(f.received[0]->kind, ActionBindingKind::url);
    EXPECT_EQ(f.received[0]->target, QStringLiteral("https://GitHub.com/Quorvel"));
    EXPECT_EQ(f.received[0]->title, QStringLiteral("GitHub.com"));
    EXPECT_EQ(f.coordinator.urlEntrySheet(), nullptr);
    // Runs queued events first, so that a prompt about to appear would be found by the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.window.findChild<AppGroupNamePrompt*>(), nullptr);
}

TEST(BindAKeyFlow, SeveralURLsAskForAGroupNameAndAClearedNameKeepsTheSuggestion)
{
    FlowFixture f;
    // A space parts entries just as a line break does, so this is two URLs.
    f.typeURLs(QStringLiteral("a.example.org b.example.org"));
    EXPECT_TRUE(f.received.isEmpty());
    AppGroupNamePrompt* prompt = f.waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->nameField()->text(), QStringLiteral("a.example.org + b.example.org"));
    // An emptied field does not give an empty title: the draft falls back to the suggested hosts
    // joined with " + ".
    prompt->nameField()->clear();
    prompt->okButton()->click();
    ASSERT_EQ(f.received.size(), 1);
    ASSERT_TRUE(f.received[0]);
    EXPECT_EQ(f.received[0]->kind, ActionBindingKind::appGroup);
    EXPECT_EQ(f.received[0]->title, QStringLiteral("a.example.org + b.example.org"));
    // The group's target encodes the full URLs with their added scheme, in the order typed,
    // whatever the title says.
    EXPECT_EQ(f.received[0]->target,
        AppGroupTarget::encode(
            { QStringLiteral("https://a.example.org"), QStringLiteral("https://b.example.org") }));
}

TEST(BindAKeyFlow, CancellingTheSheetThePromptOrTypingNothingBindsNothingOnce)
{
    {
        FlowFixture f;
        f.coordinator.enterURL(&f.window, QStringLiteral("q"), f.completion());
        f.coordinator.urlEntrySheet()->cancel();
        EXPECT_EQ(f.received, Drafts { std::nullopt });
    }
    {
        FlowFixture f;
        // Confirming text of nothing but white space ends the request like a cancel, with one
        // empty answer.
        f.typeURLs(QStringLiteral(" \n\t\n "));
        EXPECT_EQ(f.received, Drafts { std::nullopt });
    }
    {
        FlowFixture f;
        f.typeURLs(QStringLiteral("a.org\nb.org"));
        AppGroupNamePrompt* prompt = f.waitForPrompt();
        ASSERT_NE(prompt, nullptr);
        prompt->cancelButton()->click();
        // Events run once more before the count, so a late second answer would show up in the
        // list.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.received, Drafts { std::nullopt });
    }
}

// Ties the sheet to the import: text the sheet accepts must survive encoding and decoding as a
// binding document, and refused text must leave the sheet open for correction.
TEST(BindAKeyFlow, WhatTheURLSheetBindsImportsBackAndWhatTheImportRefusesStaysInTheSheet)
{
    struct Case {
        const char* typed;
        bool refused;
    };
    // One refused entry holds back the whole text, as in the rows that mix example.org with a
    // file: or javascript: line. An address whose only :// sits in its query is refused as well.
    const Case cases[] = {
        { "file:///home/me/Documents/report.pdf", true },
        { "javascript:alert(1)", true },
        { "example.org\nfile:///etc/passwd", true },
        { "a.example.org\njavascript:alert(1)\nb.example.org", true },
        { "example.org/?u=http://x", true },
        { "  GitHub.com/Quorvel  ", false },
        { "mailto:me@example.org", false },
        { "https://例子.测试/文档", false },
        { "a.example.org b.example.org", false },
    };
    for (const auto& [language, tag] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(tag) + " " + row.typed);
            const QString typed = QString::fromUtf8(row.typed);
            FlowFixture f;
            f.typeURLs(typed);
            URLListEntrySheet* sheet = f.coordinator.urlEntrySheet();
            if (row.refused) {
                EXPECT_TRUE(f.received.isEmpty());
                ASSERT_NE(sheet, nullptr);
                EXPECT_TRUE(sheet->isVisible());
                // The typed text must stay untouched, so the user can correct it instead of typing
                // it again.
                EXPECT_EQ(sheet->textView()->toPlainText(), typed);
                // The expected message is the same English text in every language round; only its
                // colour changes the label into an error.
                EXPECT_EQ(sheet->bodyLabel()->text(), QStringLiteral("URLs must include a non-file scheme"));
                EXPECT_EQ(sheet->bodyLabel()->palette().color(sheet->bodyLabel()->foregroundRole()),
                    DarkAppearanceColours::systemRed());
                // A refusal leaves the request open, so the sheet is closed by hand before the
                // next row.
                sheet->cancel();
                continue;
            }
            // A single URL has already been answered by now, so only an empty list means that a
            // group is waiting for its name. Waiting for a prompt in the single case would be in
            // vain.
            if (AppGroupNamePrompt* prompt = f.received.isEmpty() ? f.waitForPrompt() : nullptr)
                prompt->okButton()->click();
            ASSERT_EQ(f.received.size(), 1);
            ASSERT_TRUE(f.received[0]);
            // The editor starts with no bindings, so the change holds just the new one and
            // constFirst() below must be it.
            KeyGridEditor editor(QList<ActionBinding> {});
            const std::optional<KeyGridEditorChange> change
                = editor.bind(*f.received[0], QStringLiteral("q"));
            ASSERT_TRUE(change);
            const auto imported
                = BindingDocumentCodec::decode(BindingDocumentCodec::encode(change->bindings));
            // The streamed text is evaluated only when the assertion fails, which is when the
            // variant holds the error that std::get asks for.
            ASSERT_TRUE(std::holds_alternative<QList<ActionBinding>>(imported))
                << std::get<BindingDocumentError>(imported).description().toStdString();
            EXPECT_EQ(std::get<QList<ActionBinding>>(imported).constFirst().target, f.received[0]->target);
        }
    }
}

TEST(BindAKeyFlow, TenThousandLinesBecomeOneGroup)
{
    QStringList lines;
    for (int index = 0; index < 10000; ++index)
        lines.append(QStringLiteral("host%1.example.org").arg(index));
    FlowFixture f;
    f.typeURLs(lines.join(u'\n'));
    AppGroupNamePrompt* prompt = f.waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    prompt->okButton()->click();
    ASSERT_EQ(f.received.size(), 1);
    ASSERT_TRUE(f.received[0]);
    // The suggestion is accepted unchanged, so 10000 hosts joined with " + " must hold 9999
    // separators; a shortened title or a lost line would give fewer.
    EXPECT_EQ(f.received[0]->title.count(QStringLiteral(" + ")), 9999);
}

// The hook stands in for the picker and answers inside pickApp, so drafts that need no name can be
// checked right after the call. Targets and titles are parallel lists: the title at an index
// belongs to the target at that index.
TEST(BindAKeyFlow, ThePickersAnswersBecomeAppURLOrGroupDrafts)
{
    {
        FlowFixture f;
        f.coordinator.appPickerForTesting = [](QWidget*, std::function<void(Answer)> answer) {
            answer({ Answer::Kind::apps, { QStringLiteral("/usr/share/applications/sky.desktop") },
                { QStringLiteral("Sky") } });
        };
        f.coordinator.pickApp(&f.window, f.completion());
        ASSERT_EQ(f.received.size(), 1);
        // One desktop file becomes an app draft that takes over the title given by the picker.
        EXPECT_EQ(f.received[0],
            KeyGridBindingDraft::app(
                QStringLiteral("/usr/share/applications/sky.desktop"), QStringLiteral("Sky")));
    }
    {
        FlowFixture f;
        f.coordinator.appPickerForTesting = [](QWidget*, std::function<void(Answer)> answer) {
            answer({ Answer::Kind::apps, { QStringLiteral("https://example.org/x") },
                { QStringLiteral("example.org") } });
        };
        f.coordinator.pickApp(&f.window, f.completion());
        ASSERT_EQ(f.received.size(), 1);
        // The answer's kind is still apps, but a web address as the only target turns it into a
        // URL draft, built from the address alone.
        EXPECT_EQ(f.received[0], KeyGridBindingDraft::url(QStringLiteral("https://example.org/x")));
    }
    {
        FlowFixture f;
        f.coordinator.appPickerForTesting = [](QWidget*, std::function<void(Answer)> answer) {
            answer(
                { Answer::Kind::apps, { QStringLiteral("/a.desktop"), QStringLiteral("https://example.org") },
                    { QStringLiteral("A"), QStringLiteral("example.org") } });
        };
        f.coordinator.pickApp(&f.window, f.completion());
        AppGroupNamePrompt* prompt = f.waitForPrompt();
        ASSERT_NE(prompt, nullptr);
        // Two targets make a group, and its suggested name joins the picker's titles, not the
        // paths.
        EXPECT_EQ(prompt->nameField()->text(), QStringLiteral("A + example.org"));
        prompt->nameField()->setText(QStringLiteral("Writing"));
        prompt->okButton()->click();
        ASSERT_EQ(f.received.size(), 1);
        ASSERT_TRUE(f.received[0]);
        EXPECT_EQ(f.received[0]->title, QStringLiteral("Writing"));
        // The trigger keeps the suggestion beside the chosen name, both in lower case: "Writing"
        // and "A + example.org" give "writing a + example.org".
        EXPECT_EQ(f.received[0]->trigger, QStringLiteral("writing a + example.org"));
    }
    {
        FlowFixture f;
        // A default-made result carries no targets and must end as nothing bound.
        f.coordinator.appPickerForTesting = [](QWidget*, std::function<void(Answer)> answer) { answer({}); };
        f.coordinator.pickApp(&f.window, f.completion());
        EXPECT_EQ(f.received, Drafts { std::nullopt });
    }
}

// Follows the manual answer from the picker to the file dialog. The title comes from the Name line
// of the desktop entry, or from the file name without its extension when the file holds no entry.
TEST(BindAKeyFlow, ApplicationsChosenByHandAreNamedByTheirDesktopEntry)
{
    QTemporaryDir folder;
    const QString named = folder.filePath(QStringLiteral("org.example.Sky.desktop"));
    const QString unnamed = folder.filePath(QStringLiteral("tool.desktop"));
    writeTestFile(named, "[Desktop Entry]\nType=Application\nName=Skyview\nExec=sky\n");
    writeTestFile(unnamed, "not a desktop entry");
    for (const auto& [path, title] :
        { std::pair { named, QStringLiteral("Skyview") }, std::pair { unnamed, QStringLiteral("tool") } }) {
        FlowFixture f;
        f.coordinator.appPickerForTesting = [](QWidget*, std::function<void(Answer)> answer) {
            answer({ Answer::Kind::manual, {}, {} });
        };
        f.coordinator.pickApp(&f.window, f.completion());
        // The dialog is already there when pickApp returns, because the hook answers within the
        // call; no events need to run first.
        ASSERT_NE(f.fileDialog(), nullptr);
        EXPECT_EQ(f.fileDialog()->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_TRUE(f.fileDialog()->nameFilters().join(u' ').contains(QStringLiteral("*.desktop")));
        // Window modality blocks the covered window but leaves other top-level windows usable.
        EXPECT_EQ(f.fileDialog()->windowModality(), Qt::WindowModal);
        f.choose(path);
        ASSERT_EQ(f.received.size(), 1);
        // The two rounds expect "Skyview" from the Name line and "tool" from tool.desktop, whose
        // content is no desktop entry.
        EXPECT_EQ(f.received[0], KeyGridBindingDraft::app(path, title));
    }
}

TEST(BindAKeyFlow, AFolderKeepsItsExtensionAndAScriptLosesIt)
{
    QTemporaryDir folder;
    const QString bundle = folder.filePath(QStringLiteral("Projects.d"));
    ASSERT_TRUE(QDir().mkpath(bundle));
    const QString script = folder.filePath(QStringLiteral("backup.command"));
    writeTestFile(script, "#!/bin/sh\n");
    {
        FlowFixture f;
        f.coordinator.pickFolder(&f.window, f.completion());
        f.choose(bundle);
        ASSERT_EQ(f.received.size(), 1);
        // A folder's name is taken whole, so the .d stays although it looks like an extension.
        EXPECT_EQ(f.received[0], KeyGridBindingDraft::folder(bundle, QStringLiteral("Projects.d")));
    }
    for (const bool inTerminal : { false, true }) {
        FlowFixture f;
        f.coordinator.pickShellScript(&f.window, inTerminal, f.completion());
        ASSERT_NE(f.fileDialog(), nullptr);
        EXPECT_TRUE(f.fileDialog()->nameFilters().join(u' ').contains(QStringLiteral("*.command")));
        f.choose(script);
        ASSERT_EQ(f.received.size(), 1);
        EXPECT_EQ(
            f.received[0], KeyGridBindingDraft::shellScript(script, QStringLiteral("backup"), inTerminal));
        // The mode is set only for a script run in the terminal; a background script leaves it
        // empty.
        EXPECT_EQ(f.received[0]->shellMode.has_value(), inTerminal);
    }
}

TEST(BindAKeyFlow, AScriptIsNamedByItsFileWithoutTheLastExtension)
{
    // Only the part from the last dot is cut, so nightly.backup.sh keeps nightly.backup. A name
    // whose only dot comes first is left whole.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        { "/home/u/backup.command", "backup" },
        { "/home/u/nightly.backup.sh", "nightly.backup" },
        { "/home/u/run", "run" },
        { "/home/u/.backup", ".backup" }, // a hidden file's dot is no extension
        { "/home/u/.backup.sh", ".backup" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BindAKeyFlowFileDialogs::nameWithoutExtension(QString::fromUtf8(c.path)),
            QString::fromUtf8(c.name))
            << c.path;
}

TEST(BindAKeyFlow, ACancelledOrVanishedFileDialogBindsNothingOnce)
{
    {
        FlowFixture f;
        // The false picks the background route; the cancelled dialog must still give its one empty
        // answer.
        f.coordinator.pickShellScript(&f.window, false, f.completion());
        ASSERT_NE(f.fileDialog(), nullptr);
        f.fileDialog()->reject();
        EXPECT_EQ(f.received, Drafts { std::nullopt });
    }
    // Declared before the coordinator, since the completions below write to it by reference and it
    // must be destroyed later.
    Drafts received;
    // Made with new so that the test can choose the moment the window dies.
    auto* window = new QWidget;
    BindingEditorCoordinator coordinator;
    coordinator.pickFolder(window, [&](std::optional<KeyGridBindingDraft> draft) { received.append(draft); });
    // Destroys the window while the folder dialog is still open on it. The request must be
    // answered all the same, or its caller would wait for ever.
    delete window;
    EXPECT_EQ(received, Drafts { std::nullopt });
    // Without a window the request is answered with nothing inside the call, which adds the second
    // empty entry.
    coordinator.pickFolder(
        nullptr, [&](std::optional<KeyGridBindingDraft> draft) { received.append(draft); });
    EXPECT_EQ(received, (Drafts { std::nullopt, std::nullopt }));
}

TEST(BindAKeyFlow, TheBuiltInPickerIsGivenTheSectionsAndItsChoiceBecomesADraft)
{
    FlowFixture f;
    int sectionCount = 0;
    f.coordinator.builtInActionPickerForTesting
        = [&](QWidget*, const QList<ActionCatalogMenuSectionPresentation>& sections,
              std::function<void(std::optional<BuiltInActionDescriptor>)> answer) {
              sectionCount = int(sections.size());
              // first() needs a non-empty list, so this relies on the first section and its items
              // not being empty.
              answer(sections.first().items.first().entry.descriptor);
          };
    f.coordinator.pickBuiltInAction(&f.window, FeatureModuleState::allEnabled(), f.completion());
    EXPECT_GT(sectionCount, 0);
    ASSERT_EQ(f.received.size(), 1);
    ASSERT_TRUE(f.received[0]);
    EXPECT_EQ(f.received[0]->kind, ActionBindingKind::builtInAction);
    EXPECT_EQ(f.received[0]->subtitle, QStringLiteral("Local action"));
}

TEST(BindAKeyFlow, TheTypeMenuLeadsToTheChosenRouteAndANewMenuEndsTheOldRequest)
{
    FlowFixture f;
    f.coordinator.presentTypeChoice(
        &f.window, QStringLiteral("q"), FeatureModuleState::allEnabled(), f.completion());
    BindingTypePickerMenu* first = f.coordinator.typePicker();
    ASSERT_NE(first, nullptr);
    // The second request gets its own list, so that the old one's empty answer and the new one's
    // draft cannot be mixed up.
    Drafts second;
    f.coordinator.presentTypeChoice(&f.window, QStringLiteral("q"), FeatureModuleState::allEnabled(),
        [&](std::optional<KeyGridBindingDraft> draft) { second.append(draft); });
    // Asking again answers the earlier request at once with nothing, before anything is chosen in
    // the new menu.
    EXPECT_EQ(f.received, Drafts { std::nullopt });

    BindingTypePickerMenu* menu = f.coordinator.typePicker();
    ASSERT_NE(menu, nullptr);
    // Copies the order of a real pick, in which the menu closes before the item's action arrives.
    // The close alone must not end the request as dismissed.
    menu->menu()->hide();
    // The actions stand in the order of the enum, so the value of the choice is also its row.
    menu->menu()->actions().at(static_cast<int>(BindingEditorChoice::url))->trigger();
    // The chosen route opens through the event loop, so the sheet is waited for before it is used.
    processEventsUntil([&] { return f.coordinator.urlEntrySheet() != nullptr; });
    ASSERT_NE(f.coordinator.urlEntrySheet(), nullptr);
    EXPECT_EQ(f.coordinator.typePicker(), nullptr);
    f.coordinator.urlEntrySheet()->textView()->setPlainText(QStringLiteral("example.org"));
    f.coordinator.urlEntrySheet()->confirmBinding();
    QCoreApplication::processEvents();
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0], KeyGridBindingDraft::url(QStringLiteral("example.org")));
    // The old completion must not hear of the second answer; it still has just its one empty
    // entry.
    EXPECT_EQ(f.received.size(), 1);
}

TEST(BindAKeyFlow, TheRealPickersAreKeptWhileOpenAndTheirAnswersRouted)
{
    {
        FlowFixture f;
        // No hook is set here, so the coordinator opens its own panel and keeps it reachable until
        // it answers.
        f.coordinator.pickBuiltInAction(&f.window, FeatureModuleState::allEnabled(), f.completion());
        BuiltInActionPickerPanel* picker = f.coordinator.builtInActionPicker();
        ASSERT_NE(picker, nullptr);
        picker->list()->selectAdjacentRow(1);
        // Read before the click, because answering makes the coordinator let go of the picker.
        const std::optional<BuiltInActionDescriptor> chosen
            = picker->descriptor(picker->list()->currentRow());
        ASSERT_TRUE(chosen);
        picker->bindButton()->click();
        ASSERT_EQ(f.received.size(), 1);
        EXPECT_EQ(f.received[0], KeyGridBindingDraft::builtInAction(*chosen));
        EXPECT_EQ(f.coordinator.builtInActionPicker(), nullptr);
    }
    {
        // Choosing by hand leaves the picker for the file dialog.
        FlowFixture f;
        f.coordinator.pickApp(&f.window, f.completion());
        AppPickerPanel* picker = f.coordinator.appPicker();
        ASSERT_NE(picker, nullptr);
        picker->manualAddButton()->click();
        // Choosing by hand is not an answer yet: the picker is released, and the same request goes
        // on in the file dialog.
        EXPECT_EQ(f.coordinator.appPicker(), nullptr);
        ASSERT_NE(f.fileDialog(), nullptr);
        f.fileDialog()->reject();
        EXPECT_EQ(f.received, Drafts { std::nullopt });
    }
    {
        // An earlier picker answering late leaves the newer one held.
        FlowFixture f;
        f.coordinator.pickApp(&f.window, f.completion());
        AppPickerPanel* first = f.coordinator.appPicker();
        f.coordinator.pickApp(&f.window, f.completion());
        AppPickerPanel* second = f.coordinator.appPicker();
        ASSERT_NE(first, second);
        first->cancelButton()->click();
        // Clean-up after the older picker must clear the held pointer only if it still points to
        // that picker; otherwise the newer one would be lost while open.
        EXPECT_EQ(f.coordinator.appPicker(), second);
        // Both requests write to the same list, so one entry shows that the older one answered
        // once and the newer is still waiting.
        EXPECT_EQ(f.received, Drafts { std::nullopt });
    }
}
