#pragma once

#include "core/actions/ActionBinding.h"

#include <QAbstractTableModel>

namespace quorvel {

class PanelState;

// The search results of the panel as one "Action" column over the state's rows. Reads the
// state it is given; reload() after the rows changed.
class PanelResultListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        keyCapTextRole = Qt::UserRole + 1,
        keyCapBorderRole, // a ResultRowKeyCap::Border as int
        symbolIconRole, // true when the icon is a single-colour drawing (ActionIcon::isTemplate), drawn in
                        // the text colour
        bindingIDRole,
    };

    explicit PanelResultListModel(const PanelState& state, QObject* parent = nullptr);

    void reload();
    const ActionBinding* bindingAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const PanelState& m_state;
};

} // namespace quorvel
