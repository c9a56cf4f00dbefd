#pragma once

#include "core/actions/FeatureModuleID.h"

#include <QHash>
#include <QString>

namespace quorvel::L10n {

// Short names under the icons of eleven built-in actions on the key grid, by action id.
const QHash<QString, QString>& tileTitlesEN();
const QHash<QString, QString>& tileTitlesZH();
// The Chinese title of every built-in action, by action id; English titles are the descriptors'.
const QHash<QString, QString>& builtInActionTitlesZH();
// Chinese title and summary of every feature module; English ones are the descriptors'.
const QHash<FeatureModuleID, QString>& moduleTitlesZH();
const QHash<FeatureModuleID, QString>& moduleSummariesZH();
// The subtitles the application itself gives bindings, with their Chinese texts.
const QHash<QString, QString>& stockSubtitlesZH();

} // namespace quorvel::L10n
