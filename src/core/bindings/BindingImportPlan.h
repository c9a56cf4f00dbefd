#pragma once

#include "actions/ActionBinding.h"
#include "bindings/BindingImportReviewItem.h"
#include "triggers/BindingTriggerResolver.h"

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
