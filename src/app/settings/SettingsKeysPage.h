#pragma once

#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsPageView.h"
#include "core/editor/KeyGridEditor.h"

class QLabel;
class QVBoxLayout;

namespace quorvel {

class BindingEditorCoordinator;
class DoubleTapBoardView;
class KeyGridEditorView;

// The key bindings outside the panel: the keyboard-shaped grid, the selected key's details, a
// status line, the seed reset and the bindings file. Every edit hands the whole new list to the
// application and rebuilds from what it accepted, so the page never holds bindings of its own
// beyond the last list it was given.
class SettingsKeysPage : public SettingsPageView {
    Q_OBJECT

public:
    SettingsKeysPage(
        const SettingsPageContext& context, BindingEditorCoordinator& coordinator, QWidget* parent = nullptr);
    void refresh(std::optional<SettingsDefaultsKey> changedKey) override;
    int contentWidth() const override;

    // Rebuilds the editor from the application's bindings, keeping the selected key.
    void reloadFromSource();
    const KeyGridEditor& editor() const { return m_editor; }
    KeyGridEditorView* gridView() const { return m_grid; }
    DoubleTapBoardView* doubleTapBoard() const { return m_board; }
    QLabel* statusLabel() const { return m_status; }

    // The edits, as the detail buttons run them.
    void selectKey(const QString& key);
    void bind(const KeyGridBindingDraft& draft, const QString& key);
    void removeSelectedKey();
    void setSelectedKeyGlobalTrigger(bool on);
    void resetToSeedBindings();
    // What an import made of the bindings, told where the user started it.
    void showImported(const QString& text) { showStatus(text, false); }

signals:
    // The bindings file's buttons.
    void revealBindingsRequested();
    void exportBindingsRequested();
    void importBindingsRequested();

private:
    KeyGridEditor makeEditor(const QList<ActionBinding>& bindings, const QSet<QString>& unavailable) const;
    void applyChange(const std::optional<KeyGridEditorChange>& change, const QString& successMessage);
    // Hands the list to the application and rebuilds from what it accepted, selecting
    // `affectedKey` when there is one. Without a success message the status line keeps its text.
    void applyBindingList(const QList<ActionBinding>& bindings, const QString& affectedKey,
        const std::optional<QString>& successMessage);
    void showStatus(const QString& text, bool failure);
    void rebuildDetail();
    QWidget* makeDetailsHeader(const QString& key, const KeyGridBindingDetails& details) const;
    void presentTypeChoice(const QString& key);

    SettingsPageContext m_context;
    BindingEditorCoordinator& m_coordinator;
    KeyGridEditor m_editor;
    KeyGridEditorView* m_grid = nullptr;
    DoubleTapBoardView* m_board = nullptr;
    QWidget* m_detail = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace quorvel
