#pragma once

#include <QString>
#include <QVariant>

namespace quorvel {

// What a chosen catalogue menu item asks for: the caller's own clear item, or one action.
struct ActionCatalogMenuSelection {
    enum class Kind { clear, action };

    Kind kind = Kind::clear;
    QString actionID; // empty for `clear`

    static ActionCatalogMenuSelection clear() { return {}; }
    static ActionCatalogMenuSelection action(QString id) { return { Kind::action, std::move(id) }; }

    friend bool operator==(const ActionCatalogMenuSelection&, const ActionCatalogMenuSelection&) = default;
};

// The facts about a chosen menu item that decide what it selects, whatever toolkit drew it.
struct ActionCatalogMenuChoice {
    bool isEnabled = true;
    bool isSectionHeaderOrSeparator = false;
    int tag = 0;
    QVariant representedObject; // the action id as text on catalogue items; invalid when none
};

} // namespace quorvel
