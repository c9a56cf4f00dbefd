#pragma once

#include "core/editor/KeyGridBindingDetails.h"

#include <QString>

#include <variant>

namespace quorvel {

// What selecting a key leads to: the bind-a-key flow for a free key, or the details of a
// bound one.
class KeyGridEditorIntent {
public:
    static KeyGridEditorIntent bindingFlow(const QString& key) { return KeyGridEditorIntent(key); }
    static KeyGridEditorIntent details(const KeyGridBindingDetails& details)
    {
        return KeyGridEditorIntent(details);
    }

    bool isBindingFlow() const { return std::holds_alternative<QString>(m_value); }
    // The normalised key in either case.
    QString key() const { return isBindingFlow() ? std::get<QString>(m_value) : bindingDetails()->key; }
    // Null for the binding flow.
    const KeyGridBindingDetails* bindingDetails() const
    {
        return std::get_if<KeyGridBindingDetails>(&m_value);
    }

    friend bool operator==(const KeyGridEditorIntent&, const KeyGridEditorIntent&) = default;

private:
    explicit KeyGridEditorIntent(std::variant<QString, KeyGridBindingDetails> value)
        : m_value(std::move(value))
    {
    }

    std::variant<QString, KeyGridBindingDetails> m_value;
};

} // namespace quorvel
