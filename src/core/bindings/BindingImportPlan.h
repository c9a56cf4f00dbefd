#pragma once

#include "core/actions/ActionBinding.h"
#include "core/bindings/BindingImportReviewItem.h"
#include "core/triggers/BindingTriggerResolver.h"

#include <QList>

namespace quorvel {

// An accepted configuration, ready for the user's confirmation: the canonical bindings in
// document order, one review row each, and the trigger index to install once confirmed.
struct BindingImportPlan {
    QList<ActionBinding> bindings;
    QList<BindingImportReviewItem> reviewItems;
    BindingTriggerResolver triggerResolver;
};

} // namespace quorvel
