#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/FeatureModuleState.h"
#include "core/bindings/BindingDocumentError.h"
#include "core/bindings/BindingImportPlan.h"

#include <QByteArray>
#include <QList>

#include <variant>

namespace quorvel {

// Writes and reads the configuration document. Reading is strict: a document is accepted whole,
// every binding canonical and valid, or refused with the first problem found. Pure functions,
// callable from any thread.
namespace BindingDocumentCodec {

using PlanResult = std::variant<BindingImportPlan, BindingDocumentError>;
using BindingsResult = std::variant<QList<ActionBinding>, BindingDocumentError>;

// The bindings exactly as passed, pretty-printed with sorted keys: what the export writes.
QByteArray encode(const QList<ActionBinding>& bindings);

// Never throws. The module state decides which bindings the plan's trigger index sees.
PlanResult decodePlan(const QByteArray& bytes, const FeatureModuleState& featureModuleState);

// decodePlan with every module enabled, keeping only the bindings.
BindingsResult decode(const QByteArray& bytes);

} // namespace BindingDocumentCodec
} // namespace quorvel
