#pragma once

#include "core/actions/ActionBinding.h"
#include "core/panel/SearchNumberKeyIntent.h"

#include <QString>
#include <QStringList>

namespace quorvel {

// Decides what a digit 1 to 9 does in the search field: it is typed when the query plus the
// digit is still a calculation or continues a word of one of the rows, otherwise it runs that
// row.
namespace SearchNumberKeyRouter {

SearchNumberKeyIntent intent(const QString& query, int digit, const QStringList& candidateTexts);
// Not empty, and made only of digits, operators, brackets, spaces and commas (ASCII and
// full-width forms).
bool isExpressionPrefix(const QString& text);
// The same words the panel's filter searches.
QStringList candidateTexts(const ActionBinding& binding);

} // namespace SearchNumberKeyRouter
} // namespace quorvel
