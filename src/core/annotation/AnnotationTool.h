#pragma once

#include "core/actions/EnumCases.h"
#include "core/annotation/ScreenshotAnnotationElement.h"
#include "core/l10n/L10nKey.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel {

// The drawing tools of both annotation editors, in toolbar and shortcut order: digit 1 is the
// rectangle, 9 the mosaic.
enum class AnnotationTool { rectangle, ellipse, arrow, line, freehand, text, stepNumber, highlight, mosaic };

template <> struct EnumCases<AnnotationTool> {
    static constexpr std::array<EnumCase<AnnotationTool>, 9> cases { {
        { AnnotationTool::rectangle, "rectangle" },
        { AnnotationTool::ellipse, "ellipse" },
        { AnnotationTool::arrow, "arrow" },
        { AnnotationTool::line, "line" },
        { AnnotationTool::freehand, "freehand" },
        { AnnotationTool::text, "text" },
        { AnnotationTool::stepNumber, "stepNumber" },
        { AnnotationTool::highlight, "highlight" },
        { AnnotationTool::mosaic, "mosaic" },
    } };
};

namespace AnnotationTools {

// 1 to 9.
int shortcutDigit(AnnotationTool tool);
L10nKey titleKey(AnnotationTool tool);
// In the language in effect.
QString title(AnnotationTool tool);
ScreenshotAnnotationElement::Kind elementKind(AnnotationTool tool);
// The text read as a decimal integer (an optional sign allowed) names a tool by its digit;
// anything else, an empty text or an overflow names none.
std::optional<AnnotationTool> tool(QStringView keyboardShortcut);

} // namespace AnnotationTools

} // namespace quorvel
