/*
 * Builds the errors that stop an import and turns them into English text. A static factory picks
 * the kind and passes on the fields that kind uses, and the constructor renders the message from
 * them straight away. what() can then hand out a pointer into stored UTF-8 without building a
 * string. The details stay readable through the accessors, so callers need not parse the message.
 */
#include "core/bindings/BindingImportValidationError.h"

namespace quorvel {

// The message is rendered in the initialiser list, so m_what must stay declared after the fields
// that description() reads; members are initialised in declaration order.
BindingImportValidationError::BindingImportValidationError(
    Kind kind, QString bindingID, QString value, TargetProblem problem)
    : m_kind(kind)
    , m_bindingID(std::move(bindingID))
    , m_value(std::move(value))
    , m_targetProblem(problem)
    , m_what(description().toUtf8())
{
}

// No problem is passed here, so targetProblem() gives emptyFilePath, the zero enumerator; it has
// meaning for invalidTarget alone.
BindingImportValidationError BindingImportValidationError::duplicateID(const QString& id)
{
    return { Kind::duplicateID, id, {} };
}

BindingImportValidationError BindingImportValidationError::invalidTarget(
    const QString& bindingID, TargetProblem problem)
{
    return { Kind::invalidTarget, bindingID, {}, problem };
}

BindingImportValidationError BindingImportValidationError::unsupportedBuiltIn(
    const QString& bindingID, const QString& target)
{
    return { Kind::unsupportedBuiltIn, bindingID, target };
}

BindingImportValidationError BindingImportValidationError::invalidShellMode(
    const QString& bindingID, const QString& value)
{
    return { Kind::invalidShellMode, bindingID, value };
}

BindingImportValidationError BindingImportValidationError::shellModeOnNonShellBinding(
    const QString& bindingID)
{
    return { Kind::shellModeOnNonShellBinding, bindingID, {} };
}

BindingImportValidationError BindingImportValidationError::emptyID()
{
    return { Kind::emptyID, {}, {} };
}

QString BindingImportValidationError::reason(TargetProblem problem)
{
    switch (problem) {
    case TargetProblem::emptyFilePath:
        return QStringLiteral("the file path is empty");
    case TargetProblem::relativeFilePath:
        return QStringLiteral("file paths must be absolute or start with ~");
    case TargetProblem::notALink:
        return QStringLiteral("URLs must include a non-file scheme");
    case TargetProblem::emptyGroup:
        return QStringLiteral("the group is empty");
    }
    // Reached only for a value outside the enumerators, as the switch covers all four.
    return {};
}

QString BindingImportValidationError::description() const
{
    // Shared opening of four messages: id "x" with mode "zsh" gives: binding 'x' has unsupported
    // shell mode 'zsh'. The duplicate and empty id messages are worded without it.
    const QString binding = QStringLiteral("binding '") + m_bindingID + u'\'';
    switch (m_kind) {
    case Kind::duplicateID:
        return QStringLiteral("duplicate id '") + m_bindingID + u'\'';
    case Kind::invalidTarget:
        return binding + QStringLiteral(" has an invalid target: ") + reason(m_targetProblem);
    case Kind::unsupportedBuiltIn:
        return binding + QStringLiteral(" names unsupported built-in action '") + m_value + u'\'';
    case Kind::invalidShellMode:
        return binding + QStringLiteral(" has unsupported shell mode '") + m_value + u'\'';
    case Kind::shellModeOnNonShellBinding:
        return binding + QStringLiteral(" stores shell execution mode on a non-shell action");
    case Kind::emptyID:
        return QStringLiteral("a binding id is empty");
    }
    return {};
}

} // namespace quorvel
