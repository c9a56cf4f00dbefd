#pragma once

#include "core/annotation/AnnotationColor.h"

#include <QString>

namespace quorvel {

class PreferenceStore;

// The colour the last annotation editor was left on, for the next one.
namespace AnnotationColorPreference {

inline const QString key = QStringLiteral("QuorvelAnnotationColor");

// A missing key, a value that is no text or a text that names no colour reads as theme.
AnnotationColor load(const PreferenceStore& preferences);
void save(AnnotationColor color, PreferenceStore& preferences);

} // namespace AnnotationColorPreference

} // namespace quorvel
