/*
 * Ties each drawing tool to its title, element kind and shortcut digit through one table. Lookups
 * by tool use the enum value as the row index and lookups by digit use the digit less one, so the
 * enum's order and the table's rows must change together.
 */
#include "core/annotation/AnnotationTool.h"

#include "core/annotation/DecimalText.h"
#include "core/l10n/L10n.h"

namespace quorvel {
namespace {

struct ToolRow {
    AnnotationTool tool;
    L10nKey title;
    ScreenshotAnnotationElement::Kind kind;
};

using Kind = ScreenshotAnnotationElement::Kind;

// In shortcut order: the row's index plus one is its digit.
constexpr ToolRow toolRows[] = {
    { AnnotationTool::rectangle, L10nKey::toolRectangle, Kind::rectangle },
    { AnnotationTool::ellipse, L10nKey::toolEllipse, Kind::ellipse },
    { AnnotationTool::arrow, L10nKey::toolArrow, Kind::arrow },
    { AnnotationTool::line, L10nKey::toolLine, Kind::line },
    { AnnotationTool::freehand, L10nKey::toolPen, Kind::freehand },
    { AnnotationTool::text, L10nKey::toolText, Kind::text },
    { AnnotationTool::stepNumber, L10nKey::toolStep, Kind::stepNumber },
    { AnnotationTool::highlight, L10nKey::toolHighlight, Kind::highlight },
    { AnnotationTool::mosaic, L10nKey::toolMosaic, Kind::mosaic },
};

const ToolRow& rowOf(AnnotationTool tool)
{
    // The index is not checked: an enum value without a row would read past the table.
    return toolRows[static_cast<int>(tool)];
}

} // namespace

int AnnotationTools::shortcutDigit(AnnotationTool tool)
{
    return static_cast<int>(tool) + 1;
}

L10nKey AnnotationTools::titleKey(AnnotationTool tool)
{
    return rowOf(tool).title;
}

QString AnnotationTools::title(AnnotationTool tool)
{
    return L10n::tr(titleKey(tool));
}

ScreenshotAnnotationElement::Kind AnnotationTools::elementKind(AnnotationTool tool)
{
    return rowOf(tool).kind;
}

std::optional<AnnotationTool> AnnotationTools::tool(QStringView keyboardShortcut)
{
    const std::optional<qint64> number = parseDecimalInteger(keyboardShortcut);
    // The range is checked before the number becomes an index. "7" gives row 6, the step number;
    // "+3" and "03" both give the arrow; "0" and "10" give nothing.
    if (!number || *number < 1 || *number > qint64(std::size(toolRows)))
        return std::nullopt;
    return toolRows[*number - 1].tool;
}

} // namespace quorvel
