/*
 * Stores what went wrong with a binding's triggers as a kind, binding ids and up to two texts, and
 * renders them as one sentence. The factories are the way to create an error, since the
 * constructor is private; each leaves the texts its kind does not use empty. description() picks
 * the wording by kind.
 */
#include "core/triggers/BindingTriggerResolverError.h"

namespace quorvel {

// m_what has to stay the last member: members are initialized in declaration order, and
// description() reads the other four. Rendering here also lets what() return a pointer that lives
// as long as the error, without building a string in a noexcept function.
BindingTriggerResolverError::BindingTriggerResolverError(
    Kind kind, QStringList bindingIDs, QString value, QString secondValue)
    : m_kind(kind)
    , m_bindingIDs(std::move(bindingIDs))
    , m_value(std::move(value))
    , m_secondValue(std::move(secondValue))
    , m_what(description().toUtf8())
{
}

BindingTriggerResolverError BindingTriggerResolverError::invalidDirectKey(
    const QString& bindingID, const QString& value)
{
    return { Kind::invalidDirectKey, { bindingID }, value, {} };
}

BindingTriggerResolverError BindingTriggerResolverError::globalTriggerRequiresDirectKey(
    const QString& bindingID)
{
    return { Kind::globalTriggerRequiresDirectKey, { bindingID }, {}, {} };
}

BindingTriggerResolverError BindingTriggerResolverError::advancedTriggerRequiresDirectKey(
    const QString& bindingID, const QString& trigger)
{
    return { Kind::advancedTriggerRequiresDirectKey, { bindingID }, trigger, {} };
}

BindingTriggerResolverError BindingTriggerResolverError::invalidDoubleTapModifier(
    const QString& bindingID, const QString& value)
{
    return { Kind::invalidDoubleTapModifier, { bindingID }, value, {} };
}

BindingTriggerResolverError BindingTriggerResolverError::conflictingDoubleTapModifiers(
    const QString& firstValue, const QString& secondValue, const QStringList& bindingIDs)
{
    return { Kind::conflictingDoubleTapModifiers, bindingIDs, firstValue, secondValue };
}

QString BindingTriggerResolverError::description() const
{
    // An empty id list gives an empty name between the quotes, because bindingID() falls back to
    // an empty string. The conflict case does not use this prefix, as it lists all its ids at the
    // end.
    const QString binding = QStringLiteral("Binding '") + bindingID() + u'\'';
    switch (m_kind) {
    case Kind::invalidDirectKey:
        return binding + QStringLiteral(" has unsupported direct key '") + m_value + QStringLiteral("'.");
    case Kind::globalTriggerRequiresDirectKey:
        return binding + QStringLiteral(" enables a global trigger without a direct key.");
    case Kind::advancedTriggerRequiresDirectKey:
        return binding + QStringLiteral(" assigns ") + m_value
            + QStringLiteral(" but has no displayable direct key.");
    case Kind::invalidDoubleTapModifier:
        return binding + QStringLiteral(" has unsupported double-tap modifier '") + m_value
            + QStringLiteral("'.");
    case Kind::conflictingDoubleTapModifiers:
        // With values x and y and ids a and b this reads: Double-tap modifiers 'x' and 'y' overlap
        // across bindings: a, b.
        return QStringLiteral("Double-tap modifiers '") + m_value + QStringLiteral("' and '") + m_secondValue
            + QStringLiteral("' overlap across bindings: ") + m_bindingIDs.join(QStringLiteral(", ")) + u'.';
    }
    return {};
}

} // namespace quorvel
