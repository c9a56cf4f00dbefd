#pragma once

#include "core/actions/ActionBinding.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel {

// What the manage menu reads from the panel it belongs to, asked afresh at every use.
class PanelManageMenuSource {
public:
    virtual ~PanelManageMenuSource() = default;

    // Every binding, in file order, hidden ones included.
    virtual QList<ActionBinding> allBindings() const = 0;
    // The visible binding on a key, if any.
    virtual std::optional<ActionBinding> bindingForKey(const QString& key) const = 0;
    // The window pickers open over; nothing opens without one.
    virtual QWidget* pickerWindow() const = 0;
};

} // namespace quorvel
