/*
 * Keeps the last used colour under one preference key, written by case name and parsed back the
 * same way, so renaming a case makes choices saved under its old name read as theme.
 */
#include "core/annotation/AnnotationColorPreference.h"

#include "core/settings/PreferenceStore.h"

namespace quorvel {

AnnotationColor AnnotationColorPreference::load(const PreferenceStore& preferences)
{
    const std::optional<QString> stored = preferences.stringValue(key);
    if (!stored)
        return AnnotationColor::theme;
    return fromStoredName<AnnotationColor>(*stored).value_or(AnnotationColor::theme);
}

void AnnotationColorPreference::save(AnnotationColor color, PreferenceStore& preferences)
{
    preferences.setString(key, storedName(color));
}

} // namespace quorvel
