#pragma once

#include "core/annotation/AnnotationSize.h"
#include "core/annotation/ScreenshotAnnotationElement.h"

#include <QList>

#include <optional>

namespace quorvel {

// The annotation of one image: its canvas size and its elements in drawing order (a later
// element paints over an earlier one). Editors copy it, change the copy and push it to the
// history.
struct ScreenshotAnnotationDocument {
    AnnotationSize canvasSize;
    QList<ScreenshotAnnotationElement> elements;

    void append(ScreenshotAnnotationElement element);
    // One more than the number of step elements: a count, not the highest number shown.
    qint64 nextStepNumber() const;
    ScreenshotAnnotationElement appendStepNumber(QString id, AnnotationPoint at, AnnotationColor color);
    // Gives one step the place `number` in the numbering, then numbers every step 1, 2, 3...
    bool updateStepNumber(const QString& id, qint64 number);
    bool moveStepNumber(const QString& id, AnnotationPoint to);
    bool replaceElement(const QString& id, ScreenshotAnnotationElement element);
    std::optional<ScreenshotAnnotationElement> removeElement(const QString& id);
    std::optional<ScreenshotAnnotationElement> removeLastElement();

    friend bool operator==(const ScreenshotAnnotationDocument&, const ScreenshotAnnotationDocument&)
        = default;
};

} // namespace quorvel
