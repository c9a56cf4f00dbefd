#pragma once

#include "core/bindings/BindingImportReviewItem.h"
#include "core/triggers/GlobalTriggerModifierSet.h"

#include <QList>
#include <QString>

namespace quorvel {

// The text of the import review: every imported binding with its canonical targets, execution
// mode and triggers, each name quoted so that hidden or deceptive characters show.
namespace ImportReviewText {

// The value as a JSON string ("/" as "\/", controls escaped), then every default-ignorable
// character, line or paragraph separator, control, format, surrogate or unassigned code point
// written as \u{XXXX}.
QString quoted(const QString& value);

// One block per item, 1-based, blocks joined by an empty line. Titles, ids and search words show
// their first ShownText::nameLimit characters, targets their first ShownText::reviewLimit, a cut
// marked by "…" after the closing quote.
QString text(const QList<BindingImportReviewItem>& items, GlobalTriggerModifierSet globalTriggerModifier);

} // namespace ImportReviewText
} // namespace quorvel
