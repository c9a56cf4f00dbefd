#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// Whether typed links can become bindings that an exported configuration imports again: each
// normalised entry must pass the import's own URL rule, so a saved binding never makes the
// user's backup unreadable.
namespace BindableURLCheck {

// The import's reason for refusing the first entry that fails, or nothing when all pass.
std::optional<QString> refusalReason(const QStringList& normalizedURLs);

// The same for a text holding any number of entries, split and normalised as the URL sheet's
// text is.
std::optional<QString> refusalReasonForEntries(const QString& multilineText);

} // namespace BindableURLCheck
} // namespace quorvel
