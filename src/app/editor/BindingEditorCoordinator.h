#pragma once

#include "app/editor/AppCatalogScans.h"
#include "app/editor/AppPickerPanel.h"
#include "app/editor/BindingEditorChoice.h"
#include "app/editor/BuiltInActionPickerPanel.h"
#include "core/actions/BuiltInActionDescriptor.h"
#include "core/actions/FeatureModuleState.h"
#include "core/editor/KeyGridBindingDraft.h"
#include "core/panel/ActionCatalogMenuItemPresentation.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel {

class BindingTypePickerMenu;
class URLListEntrySheet;

// Runs the dialogue that decides what a key opens: the type menu, then the matching picker
// over the owner's window, then the draft the pick becomes, or nothing. It never edits, saves
// or validates bindings; the owner applies the draft with KeyGridEditor and stores the result.
// Every completion is called at most once per request, on the main thread; cancelling
// anywhere answers nothing. The open pickers are kept alive here while they are shown.
class BindingEditorCoordinator : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<KeyGridBindingDraft>)>;

    using AppPickerPresenter = std::function<void(QWidget* over, AppPickerPanel::Completion)>;
    using BuiltInPickerPresenter
        = std::function<void(QWidget* over, const QList<ActionCatalogMenuSectionPresentation>& sections,
            std::function<void(std::optional<BuiltInActionDescriptor>)>)>;

    explicit BindingEditorCoordinator(QObject* parent = nullptr);
    ~BindingEditorCoordinator() override;

    // The type menu at the mouse (or the middle of `over` when the mouse is outside it), then the
    // route of the chosen type. A type menu still open ends its own request with nothing first.
    void presentTypeChoice(QWidget* over, const QString& key, const FeatureModuleState& featureModuleState,
        Completion completion);

    // The routes, also started directly by the panel's key menu.
    void pickApp(QWidget* over, Completion completion);
    void pickFolder(QWidget* over, Completion completion);
    void enterURL(QWidget* over, const QString& key, Completion completion);
    void pickShellScript(QWidget* over, bool inTerminal, Completion completion);
    void pickBuiltInAction(
        QWidget* over, const FeatureModuleState& featureModuleState, Completion completion);

    // The pickers open now, if any.
    BindingTypePickerMenu* typePicker() const;
    URLListEntrySheet* urlEntrySheet() const;
    AppPickerPanel* appPicker() const { return m_appPicker; }
    BuiltInActionPickerPanel* builtInActionPicker() const { return m_builtInActionPicker; }

    // The icons of the built-in action picker's rows: each action's own; none when cleared.
    BuiltInActionPickerPanel::IconProvider builtInActionIcons;
    // Stand in for the two catalogue pickers when set.
    AppPickerPresenter appPickerForTesting;
    BuiltInPickerPresenter builtInActionPickerForTesting;

private:
    void startRoute(BindingEditorChoice choice, QWidget* over, const QString& key,
        const FeatureModuleState& featureModuleState, Completion completion);
    void presentAppPicker(QWidget* over, AppPickerPanel::Completion answer);
    void presentBuiltInActionPicker(QWidget* over,
        const QList<ActionCatalogMenuSectionPresentation>& sections,
        BuiltInActionPickerPanel::Completion answer);
    void pickAppManually(QWidget* over, Completion completion);
    void finishAppPick(
        const QStringList& paths, const QStringList& names, QWidget* over, Completion completion);
    void makeAppDraft(
        const QStringList& paths, const QStringList& names, QWidget* over, Completion completion);
    void makeURLDraft(const QString& text, QWidget* over, Completion completion);

    // The application pickers' scans; a picker still open at the end is deleted before them.
    AppCatalogScans m_appScans;
    // The two catalogue pickers are top-level sheets owned here, never by the covered window.
    QPointer<AppPickerPanel> m_appPicker;
    QPointer<BuiltInActionPickerPanel> m_builtInActionPicker;
    QPointer<URLListEntrySheet> m_urlEntrySheet;
    QPointer<BindingTypePickerMenu> m_typePicker;
};

} // namespace quorvel
