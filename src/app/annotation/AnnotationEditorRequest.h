#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"
#include "core/annotation/ScreenshotAnnotationDocument.h"
#include "core/windows/FocusReturnTarget.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace quorvel {

// What the annotation editor is opened on from a pin or the library.
struct AnnotationEditorRequest {
    QImage image;
    // The bytes the image was read from, which the library keeps; empty for a pin.
    QByteArray imageData;
    // The annotations to start from; none starts an empty document.
    std::optional<ScreenshotAnnotationDocument> document;
    // Whether each copy or save goes into the library, and into which entry: none makes a new
    // one on the first commit. A pin's editor never saves there.
    bool savesToLibrary = false;
    std::optional<QString> libraryEntryID;
    AnnotationLibraryEntry::Source source = AnnotationLibraryEntry::Source::capture;
    std::optional<FocusReturnTarget> focusReturnTarget;
};

} // namespace quorvel
