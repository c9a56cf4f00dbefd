#pragma once

#include "core/actions/ActionBinding.h"

#include <QString>
#include <QStringList>

namespace quorvel {

// How the panel reads a typed query and a binding's words. Shared by the binding filter, the
// application index and the digit router so the three agree on what a word is.
namespace PanelSearchText {

// White space and line breaks trimmed at both ends, then lower-cased (full Unicode mapping, no
// locale).
QString normalizedQuery(const QString& query);
bool isBlank(const QString& query);

// The words a binding is found by: title, subtitle, trigger, direct key, kind name, then its
// localized texts.
QStringList searchTexts(const ActionBinding& binding);
// The search texts joined by single spaces and lower-cased: what every query token is looked
// for in.
QString joinedSearchText(const ActionBinding& binding);
// The Chinese title of the built-in action a binding runs (the English one when no Chinese
// exists); empty for other kinds and for unknown actions.
QStringList localizedSearchTexts(const ActionBinding& binding);

// Maximal runs of letters and numbers (Unicode properties); every other character only
// separates. Letter case is kept.
QStringList words(const QString& text);

// A path compared after "~" expansion and clean-up of "." and ".." segments and a trailing
// slash.
QString standardizedPath(const QString& path);

} // namespace PanelSearchText
} // namespace quorvel
