/*
 * Presents the panel state's filtered bindings as a flat, one-column table. No rows are copied:
 * counts and data are read from the state on each call, so whoever changes the rows must call
 * reload() before views read them again. The title, icon and key cap reach the row's drawing code
 * through roles.
 */
#include "app/panel/PanelResultListModel.h"

#include "app/panel/ActionIcon.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/panel/PanelState.h"
#include "core/panel/ResultRowKeyCap.h"

namespace quorvel {

PanelResultListModel::PanelResultListModel(const PanelState& state, QObject* parent)
    : QAbstractTableModel(parent)
    , m_state(state)
{
}

void PanelResultListModel::reload()
{
    // The rows have already changed by now; the empty reset makes views drop their old indexes.
    // Selection models clear too, so a selection has to be set again afterwards.
    beginResetModel();
    endResetModel();
}

const ActionBinding* PanelResultListModel::bindingAt(int row) const
{
    // An invalid index has row -1 and ends here as well. The pointer refers into the state's list
    // and must not be kept across a change of the rows.
    if (row < 0 || row >= m_state.filteredBindings.size())
        return nullptr;
    return &m_state.filteredBindings[row];
}

int PanelResultListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so any valid parent reports none.
    return parent.isValid() ? 0 : int(m_state.filteredBindings.size());
}

int PanelResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant PanelResultListModel::data(const QModelIndex& index, int role) const
{
    const ActionBinding* binding = bindingAt(index.row());
    if (!binding || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return L10n::displayTitle(*binding, L10n::current());
    case Qt::DecorationRole:
        return ActionIcon::image(*binding);
    case keyCapTextRole:
        // The cap depends on the row's position as well as on the binding, so the same binding can
        // show another cap after filtering.
        return ResultRowKeyCap::forRow(*binding, ResultRowKeyCap::rowNumber(index.row())).text;
    case keyCapBorderRole:
        return int(ResultRowKeyCap::forRow(*binding, ResultRowKeyCap::rowNumber(index.row())).border);
    case symbolIconRole:
        return ActionIcon::isTemplate(*binding);
    case bindingIDRole:
        return binding->id;
    default:
        return {};
    }
}

QVariant PanelResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Action");
    return {};
}

} // namespace quorvel
