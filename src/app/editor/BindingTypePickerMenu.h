#pragma once

#include "app/editor/BindingEditorChoice.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace quorvel {

// The six-item menu that asks what a key should open. Each presentation answers exactly once:
// the chosen item, or nothing when the menu is dismissed.
class BindingTypePickerMenu : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<BindingEditorChoice>)>;

    BindingTypePickerMenu();
    ~BindingTypePickerMenu() override;

    // Pops the menu up at `point` in `view`. A completion still pending is dropped uncalled.
    void present(QWidget* view, QPoint point, Completion completion);
    // Closes the menu without calling anything; the pending completion, if any, is returned.
    Completion takeCompletionAndClose();

    QMenu* menu() const { return m_menu.get(); }
    static std::optional<BindingEditorChoice> choice(int rawValue);

private:
    void choiceSelected(QAction* action);
    void menuDidClose();

    std::unique_ptr<QMenu> m_menu;
    Completion m_completion;
};

} // namespace quorvel
