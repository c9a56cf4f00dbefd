#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/ActionBindingKind.h"
#include "core/bindings/BindingImportShellExecutionMode.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// One row of the import review: what a canonical binding will open and how it is reached.
struct BindingImportReviewItem {
    QString bindingID;
    QString title;
    ActionBindingKind kind = ActionBindingKind::app;
    // The group's members for an application group, otherwise the target alone.
    QStringList canonicalTargets;
    // Shell scripts only.
    std::optional<BindingImportShellExecutionMode> shellExecutionMode;
    QString searchTerms;
    std::optional<QString> directKey;
    bool isGlobalDirectTrigger = false;
    std::optional<QString> doubleTapModifier;
    // A web address or folder that is in fact a local desktop entry or an executable: opening it
    // may start a program, as a shell script does.
    bool startsProgram = false;

    static BindingImportReviewItem fromCanonicalBinding(const ActionBinding& binding);

    friend bool operator==(const BindingImportReviewItem&, const BindingImportReviewItem&) = default;
};

} // namespace quorvel
