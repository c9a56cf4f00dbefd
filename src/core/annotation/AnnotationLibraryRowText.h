#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"
#include "core/l10n/ResolvedAppLanguage.h"

#include <QDateTime>
#include <QString>

// The texts of the library window: its status line and each row's title and date.
namespace quorvel::AnnotationLibraryRowText {

// "3 saved · double-click to continue editing" (in English whatever the language), or the
// empty library's hint in `language`.
QString status(qsizetype entryCount, ResolvedAppLanguage language);

// "📌 " for a pinned entry, the source, " · ", then width "×" height: "Capture · 1280×720".
QString title(const AnnotationLibraryEntry& entry, ResolvedAppLanguage language);

// The medium date and short time of `localeName` (the user's locale when empty) in
// `timeZoneID` (the system's when empty), as ICU writes them: "Jan 5, 2026, 3:04 PM".
QString detail(const QDateTime& updatedAt, const QString& localeName = {}, const QString& timeZoneID = {});

} // namespace quorvel::AnnotationLibraryRowText
