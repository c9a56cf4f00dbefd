#pragma once

#include "core/actions/ActionBinding.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The strict canonical form of imported bindings: an imported list is taken over whole or not
// at all, so nothing here repairs or drops a binding.
namespace ImportedBindingCanonicalization {

// Migrated, trigger fields normalised, ids trimmed, targets and shell modes canonical, checked
// in list order. Throws BindingImportValidationError for the first binding that breaks a rule,
// or BindingTriggerResolverError from the trigger normalisation.
QList<ActionBinding> canonicalizedImportedBindings(const QList<ActionBinding>& bindings);

// Trimmed, "~" expanded, absolute, with "." and ".." resolved and no trailing slash; symbolic
// links are left alone and the path need not exist. Throws BindingImportValidationError.
QString canonicalFileTarget(const QString& target, const QString& bindingID);

// The trimmed text exactly as written, once it parses as a link with a scheme other than
// "file". Throws BindingImportValidationError.
QString canonicalURLTarget(const QString& target, const QString& bindingID);

// The first id met a second time, scanning in order.
std::optional<QString> firstDuplicateID(const QList<ActionBinding>& bindings);

} // namespace ImportedBindingCanonicalization
} // namespace quorvel
