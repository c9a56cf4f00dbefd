/*
 * Writes catalogue sections into a combo box's item model and reads a row back as a choice. The
 * two directions meet in the item data roles: append stores the action id and the header mark
 * there, choiceAt collects them, and selection hands the result to ActionCatalogMenuPresentation,
 * which decides what it means.
 */
#include "app/panel/ActionCatalogMenuPopUp.h"

#include "app/panel/ActionIcon.h"
#include "core/panel/ActionCatalogMenuPresentation.h"

#include <QComboBox>
#include <QStandardItemModel>

namespace quorvel::ActionCatalogMenuPopUp {
namespace {

// How QComboBox marks the separators it inserts.
const QString separatorMark = QStringLiteral("separator");

} // namespace

void append(const QList<ActionCatalogMenuSectionPresentation>& sections, QComboBox* popUp,
    const IconProvider& iconProvider)
{
    // Flags and roles are set on QStandardItem objects, which a QComboBox's default model holds;
    // with another kind of model nothing is added.
    auto* model = qobject_cast<QStandardItemModel*>(popUp->model());
    if (!model)
        return;
    for (const ActionCatalogMenuSectionPresentation& section : sections) {
        auto* header = new QStandardItem(section.title);
        // With no flags the header can be neither picked nor enabled, so choiceAt reports it as
        // disabled too.
        header->setFlags(Qt::NoItemFlags);
        header->setData(true, sectionHeaderRole);
        QFont font = popUp->font();
        font.setBold(true);
        header->setFont(font);
        model->appendRow(header);
        for (const ActionCatalogMenuItemPresentation& presented : section.items) {
            auto* item = new QStandardItem(presented.title);
            item->setData(presented.entry.id(), Qt::UserRole);
            if (iconProvider) {
                item->setIcon(iconProvider(presented.binding));
                item->setData(ActionIcon::isTemplate(presented.binding), PickerRowDelegate::symbolIconRole);
            }
            // The enabled flag stands as the catalogue says, not as the pop-up would guess.
            item->setEnabled(presented.isEnabled);
            model->appendRow(item);
        }
    }
}

std::optional<ActionCatalogMenuChoice> choiceAt(const QComboBox* popUp, int index)
{
    if (index < 0 || index >= popUp->count())
        return std::nullopt;
    const QModelIndex at = popUp->model()->index(index, popUp->modelColumn(), popUp->rootModelIndex());
    const Qt::ItemFlags flags = popUp->model()->flags(at);
    // A role that was not set reads as an invalid QVariant, which gives false for the header mark
    // and 0 for the tag. append sets no tag, so its items report 0.
    return ActionCatalogMenuChoice {
        .isEnabled = flags.testFlag(Qt::ItemIsEnabled),
        .isSectionHeaderOrSeparator = at.data(sectionHeaderRole).toBool()
            || at.data(Qt::AccessibleDescriptionRole).toString() == separatorMark,
        .tag = at.data(tagRole).toInt(),
        .representedObject = at.data(Qt::UserRole),
    };
}

std::optional<ActionCatalogMenuSelection> selection(const QComboBox* popUp, int index,
    ActionCatalogSurface surface, const FeatureModuleState& featureModuleState, bool allowsClear)
{
    return ActionCatalogMenuPresentation::selection(
        choiceAt(popUp, index), surface, featureModuleState, allowsClear);
}

} // namespace quorvel::ActionCatalogMenuPopUp
