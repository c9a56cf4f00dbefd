#pragma once

#include "app/editor/PickerSheetWindow.h"
#include "core/actions/BuiltInActionDescriptor.h"
#include "core/panel/ActionCatalogMenuItemPresentation.h"

#include <QIcon>
#include <QList>

#include <functional>
#include <optional>

class QPushButton;

namespace quorvel {

class PickerList;

// Lets the user choose one built-in action for a key: a search field, the actions grouped under
// section headers, and Cancel and Bind. It answers the chosen action's descriptor, or nothing,
// exactly once per presentation; it never makes a binding itself.
class BuiltInActionPickerPanel : public PickerSheetWindow {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<BuiltInActionDescriptor>)>;
    // The icon of an action's row, drawn from the unbound binding the action would become.
    using IconProvider = std::function<QIcon(const ActionBinding&)>;

    explicit BuiltInActionPickerPanel(
        QList<ActionCatalogMenuSectionPresentation> sections, IconProvider iconProvider = {});

    // Shows the picker over the window of `over`. A completion still pending from an earlier
    // presentation is dropped without being called.
    void present(QWidget* over, Completion completion);

    // The action of a row; nothing for a header row or a row outside the list.
    std::optional<BuiltInActionDescriptor> descriptor(int row) const;

    QPushButton* bindButton() const { return m_bindButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    bool hasPendingAnswer() const override { return bool(m_completion); }
    void answerCancel() override { finish(std::nullopt); }
    void searchChanged(const QString& query) override { applyFilter(query); }
    void rowDoubleClicked(QListWidgetItem* item) override;

private:
    struct Row {
        QString sectionTitle;
        std::optional<ActionCatalogMenuItemPresentation> action; // absent on a header row
    };

    void configureUI();
    void applyFilter(const QString& query);
    void confirmSelection();
    void finish(std::optional<BuiltInActionDescriptor> chosen);

    const QList<ActionCatalogMenuSectionPresentation> m_sections;
    const IconProvider m_iconProvider;
    QList<Row> m_rows;
    Completion m_completion;
    QPushButton* m_bindButton;
    QPushButton* m_cancelButton;
};

} // namespace quorvel
