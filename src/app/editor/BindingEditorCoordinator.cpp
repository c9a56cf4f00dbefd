/*
 * Leads the user from the menu of binding types to a finished KeyGridBindingDraft.
 * presentTypeChoice shows the menu, startRoute picks the route for the choice, and the route moves
 * the completion along through its pickers, file dialogs and name prompts until a draft or nullopt
 * is passed to it. These steps are asynchronous, so callbacks hold the coordinator and the widget
 * through QPointer and check the coordinator before using it. The open menu, pickers and URL sheet
 * are tracked in members, which a callback clears only while they still point at its own object.
 */
#include "app/editor/BindingEditorCoordinator.h"

#include "app/editor/AppGroupNamePrompt.h"
#include "app/editor/BindAKeyFlowFileDialogs.h"
#include "app/editor/BindingTypePickerMenu.h"
#include "app/editor/URLListEntrySheet.h"
#include "app/panel/ActionIcon.h"
#include "core/actions/LauncherPath.h"
#include "core/panel/ActionCatalogMenuPresentation.h"
#include "core/panel/InstalledAppCatalogCache.h"

#include <QCursor>
#include <QWidget>

namespace quorvel {
namespace {

using Self = QPointer<BindingEditorCoordinator>;

// Deleting a picker from inside its own answer would pull the object from under the caller.
void release(QObject* picker)
{
    if (picker)
        picker->deleteLater();
}

} // namespace

BindingEditorCoordinator::BindingEditorCoordinator(QObject* parent)
    : QObject(parent)
    , builtInActionIcons(&ActionIcon::image)
    , m_appScans(InstalledAppCatalogCache::shared())
{
}

// A type menu still open is a child and answers nothing as it goes; open catalogue pickers close.
BindingEditorCoordinator::~BindingEditorCoordinator()
{
    // Done in the body, while m_appScans still exists: the application picker was given a
    // reference to it. Deleting null does nothing, so no check for an open picker is needed.
    delete m_appPicker.data();
    delete m_builtInActionPicker.data();
}

BindingTypePickerMenu* BindingEditorCoordinator::typePicker() const
{
    return m_typePicker;
}

URLListEntrySheet* BindingEditorCoordinator::urlEntrySheet() const
{
    return m_urlEntrySheet;
}

// The completion must be callable, since it is invoked without a check. With no widget it gets
// nullopt at once and a menu that is already open stays as it is.
void BindingEditorCoordinator::presentTypeChoice(
    QWidget* over, const QString& key, const FeatureModuleState& featureModuleState, Completion completion)
{
    if (!over) {
        completion(std::nullopt);
        return;
    }
    // Only one type menu is open at a time. The earlier one is answered with nullopt before its
    // successor appears, so its caller is not left waiting.
    if (m_typePicker) {
        BindingTypePickerMenu* earlier = m_typePicker;
        m_typePicker.clear();
        if (BindingTypePickerMenu::Completion pending = earlier->takeCompletionAndClose())
            pending(std::nullopt);
        // The earlier menu's own callback has already released it if it was still pending. A
        // second deleteLater is harmless, and this one covers a menu that had no completion left.
        release(earlier);
    }
    auto* menu = new BindingTypePickerMenu;
    menu->setParent(this);
    m_typePicker = menu;

    // The menu opens at the pointer if that lies within the widget, otherwise at the centre. For a
    // 200 by 100 widget, a pointer at (250, 40) is outside, so the menu opens at (99, 49), the
    // integer centre of the rectangle.
    QPoint location = over->mapFromGlobal(QCursor::pos());
    if (!over->rect().contains(location))
        location = over->rect().center();

    // The key and module state are copied because the choice comes after this function has
    // returned. The built-in action route therefore sees the modules as they were when the menu
    // was opened.
    menu->present(over, location,
        [self = Self(this), menu, over = QPointer<QWidget>(over), key, featureModuleState,
            completion = std::move(completion)](std::optional<BindingEditorChoice> choice) mutable {
            if (self && self->m_typePicker == menu)
                self->m_typePicker.clear();
            release(menu);
            if (!self || !choice) {
                completion(std::nullopt);
                return;
            }
            self->startRoute(*choice, over, key, featureModuleState, std::move(completion));
        });
}

// The widget can be null here if it was destroyed while the menu was open. The folder and script
// routes then pass a null window to their chooser, get an empty list back and complete with
// nullopt.
void BindingEditorCoordinator::startRoute(BindingEditorChoice choice, QWidget* over, const QString& key,
    const FeatureModuleState& featureModuleState, Completion completion)
{
    switch (choice) {
    case BindingEditorChoice::app:
        pickApp(over, std::move(completion));
        return;
    case BindingEditorChoice::folder:
        pickFolder(over, std::move(completion));
        return;
    case BindingEditorChoice::url:
        enterURL(over, key, std::move(completion));
        return;
    case BindingEditorChoice::builtInAction:
        pickBuiltInAction(over, featureModuleState, std::move(completion));
        return;
    case BindingEditorChoice::shellBackground:
        pickShellScript(over, false, std::move(completion));
        return;
    case BindingEditorChoice::shellTerminal:
        pickShellScript(over, true, std::move(completion));
        return;
    }
    // Each enumerator returns from its case above, so only a value outside the enumeration gets
    // here.
    completion(std::nullopt);
}

void BindingEditorCoordinator::pickApp(QWidget* over, Completion completion)
{
    presentAppPicker(over,
        [self = Self(this), over = QPointer<QWidget>(over), completion = std::move(completion)](
            AppPickerPanel::Result answer) mutable {
            // Cancelling is handled before the coordinator is checked because it needs nothing
            // from it. Both remaining outcomes continue in member functions.
            if (answer.kind == AppPickerPanel::Result::Kind::cancel) {
                completion(std::nullopt);
                return;
            }
            if (!self)
                return;
            if (answer.kind == AppPickerPanel::Result::Kind::manual)
                self->pickAppManually(over, std::move(completion));
            else
                self->finishAppPick(answer.paths, answer.names, over, std::move(completion));
        });
}

void BindingEditorCoordinator::pickAppManually(QWidget* over, Completion completion)
{
    // The widget may have gone while the picker was up. A null window makes the chooser answer
    // with an empty list, which counts as a cancel.
    BindAKeyFlowFileDialogs::chooseApplications(over ? over->window() : nullptr,
        [self = Self(this), over = QPointer<QWidget>(over), completion = std::move(completion)](
            const QStringList& paths) mutable {
            if (paths.isEmpty()) {
                completion(std::nullopt);
                return;
            }
            if (!self)
                return;
            QStringList names;
            // Names are built in the order of the paths, because finishAppPick and the group draft
            // take the two as parallel lists.
            for (const QString& path : paths)
                names.append(BindAKeyFlowFileDialogs::applicationName(path));
            self->finishAppPick(paths, names, over, std::move(completion));
        });
}

// The picker and the manual file dialog both end here. The count decides first: one application
// plus one link makes two paths and so goes to the group prompt, and only a single path is tested
// for being a link. The check for empty names protects names.first() below.
void BindingEditorCoordinator::finishAppPick(
    const QStringList& paths, const QStringList& names, QWidget* over, Completion completion)
{
    if (paths.isEmpty() || names.isEmpty()) {
        completion(std::nullopt);
        return;
    }
    if (paths.size() > 1) {
        makeAppDraft(paths, names, over, std::move(completion));
        return;
    }
    // The picker's list holds links as well as applications.
    if (LauncherPath::isURLTarget(paths.first()))
        completion(KeyGridBindingDraft::url(paths.first()));
    else
        completion(KeyGridBindingDraft::app(paths.first(), names.first()));
}

// Takes copies of both lists into the prompt's callback and needs no coordinator there, so the
// draft can be made even if the coordinator has gone by the time the name is confirmed.
void BindingEditorCoordinator::makeAppDraft(
    const QStringList& paths, const QStringList& names, QWidget* over, Completion completion)
{
    AppGroupNamePrompt::present(
        over, names, [paths, names, completion = std::move(completion)](std::optional<QString> name) mutable {
            // No group is made without a confirmed name.
            if (!name) {
                completion(std::nullopt);
                return;
            }
            completion(KeyGridBindingDraft::appGroup(paths, names, *name));
        });
}

void BindingEditorCoordinator::pickFolder(QWidget* over, Completion completion)
{
    BindAKeyFlowFileDialogs::chooseFolder(over ? over->window() : nullptr,
        [completion = std::move(completion)](const QStringList& paths) mutable {
            if (paths.isEmpty()) {
                completion(std::nullopt);
                return;
            }
            const QString& path = paths.first();
            completion(KeyGridBindingDraft::folder(path, BindAKeyFlowFileDialogs::folderName(path)));
        });
}

// Background and terminal scripts share this route and differ only in the flag stored in the
// draft. The draft keeps the full path, while its name loses the extension: "backup.command" is
// named "backup".
void BindingEditorCoordinator::pickShellScript(QWidget* over, bool inTerminal, Completion completion)
{
    BindAKeyFlowFileDialogs::chooseShellScript(over ? over->window() : nullptr,
        [inTerminal, completion = std::move(completion)](const QStringList& paths) mutable {
            if (paths.isEmpty()) {
                completion(std::nullopt);
                return;
            }
            const QString& path = paths.first();
            completion(KeyGridBindingDraft::shellScript(
                path, BindAKeyFlowFileDialogs::nameWithoutExtension(path), inTerminal));
        });
}

void BindingEditorCoordinator::enterURL(QWidget* over, const QString& key, Completion completion)
{
    auto* sheet = new URLListEntrySheet;
    m_urlEntrySheet = sheet;
    sheet->present(over, key,
        [self = Self(this), sheet, over = QPointer<QWidget>(over), completion = std::move(completion)](
            std::optional<QString> text) mutable {
            // A later enterURL may have stored its own sheet here, which must stay tracked when
            // this one answers.
            if (self && self->m_urlEntrySheet == sheet)
                self->m_urlEntrySheet.clear();
            release(sheet);
            if (!text) {
                completion(std::nullopt);
                return;
            }
            if (!self)
                return;
            self->makeURLDraft(*text, over, std::move(completion));
        });
}

// The number of normalised addresses decides the result: none gives nullopt, one gives a plain URL
// draft without asking for a name, and two or more ask for a group name first. Dismissing that
// prompt discards the addresses too.
void BindingEditorCoordinator::makeURLDraft(const QString& text, QWidget* over, Completion completion)
{
    const QStringList urls = KeyGridBindingDraft::normalizedURLValues(text);
    if (urls.isEmpty()) {
        completion(std::nullopt);
        return;
    }
    if (urls.size() == 1) {
        completion(KeyGridBindingDraft::url(urls.first()));
        return;
    }
    AppGroupNamePrompt::present(over, KeyGridBindingDraft::linkGroupDisplayNames(urls),
        [urls, completion = std::move(completion)](std::optional<QString> name) mutable {
            if (!name) {
                completion(std::nullopt);
                return;
            }
            completion(KeyGridBindingDraft::linkGroup(urls, *name));
        });
}

void BindingEditorCoordinator::pickBuiltInAction(
    QWidget* over, const FeatureModuleState& featureModuleState, Completion completion)
{
    const QList<ActionCatalogMenuSectionPresentation> sections = ActionCatalogMenuPresentation::sections(
        ActionCatalogSurface::bindingPicker, featureModuleState, false);
    // With no sections to offer, the route ends as a cancel instead of showing an empty picker.
    if (sections.isEmpty()) {
        completion(std::nullopt);
        return;
    }
    presentBuiltInActionPicker(over, sections,
        [self = Self(this), completion = std::move(completion)](
            std::optional<BuiltInActionDescriptor> descriptor) mutable {
            if (!descriptor) {
                completion(std::nullopt);
                return;
            }
            completion(KeyGridBindingDraft::builtInAction(*descriptor));
        });
}

// When set, appPickerForTesting replaces the panel entirely: it receives the unwrapped answer and
// m_appPicker is not touched.
void BindingEditorCoordinator::presentAppPicker(QWidget* over, AppPickerPanel::Completion answer)
{
    if (appPickerForTesting) {
        appPickerForTesting(over, std::move(answer));
        return;
    }
    auto* picker = new AppPickerPanel(m_appScans);
    m_appPicker = picker;
    picker->present(
        over, [self = Self(this), picker, answer = std::move(answer)](AppPickerPanel::Result result) {
            // The pointer is cleared and deletion scheduled before the answer runs, so whatever
            // the answer opens next no longer finds this picker as the current one. The panel
            // itself lives on until control is back in the event loop.
            if (self && self->m_appPicker == picker)
                self->m_appPicker.clear();
            release(picker);
            answer(std::move(result));
        });
}

void BindingEditorCoordinator::presentBuiltInActionPicker(QWidget* over,
    const QList<ActionCatalogMenuSectionPresentation>& sections, BuiltInActionPickerPanel::Completion answer)
{
    if (builtInActionPickerForTesting) {
        builtInActionPickerForTesting(over, sections, std::move(answer));
        return;
    }
    // builtInActionIcons is read each time a picker is made, so replacing it takes effect with the
    // next picker.
    auto* picker = new BuiltInActionPickerPanel(sections, builtInActionIcons);
    m_builtInActionPicker = picker;
    picker->present(over,
        [self = Self(this), picker, answer = std::move(answer)](
            std::optional<BuiltInActionDescriptor> descriptor) {
            if (self && self->m_builtInActionPicker == picker)
                self->m_builtInActionPicker.clear();
            release(picker);
            answer(std::move(descriptor));
        });
}

} // namespace quorvel
