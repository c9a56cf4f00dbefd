#pragma once

#include "core/annotation/AnnotationColor.h"
#include "core/capture/CaptureOverlayAction.h"

#include <QString>

namespace quorvel {

// The overlay's own words in the current language: the toolbar's action names, the hint bar's
// keys and labels and the names of the annotation colours.
namespace CaptureOverlayTexts {

QString actionLabel(CaptureOverlayAction action);
// "Drag" and "Click" are translated; key names ("F", "Esc") are shown as they are.
QString hintKey(const QString& key);
// The hint bar's English labels; any other text comes back unchanged.
QString hintLabel(const QString& label);
QString annotationColorName(AnnotationColor color);

} // namespace CaptureOverlayTexts

} // namespace quorvel
