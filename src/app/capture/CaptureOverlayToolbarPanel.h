#pragma once

#include "app/views/SolidSurfaceView.h"
#include "core/annotation/AnnotationColor.h"
#include "core/annotation/AnnotationTool.h"
#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/CaptureExportOptionToggle.h"
#include "core/capture/CaptureOverlayAction.h"

#include <QList>

class QHBoxLayout;
class QToolButton;

namespace quorvel {

class CaptureToolbarHoverButton;

// The floating toolbar of a selection under review: for a region, the drawing segment (nine
// tools, five colours, dashed, undo); then the seven capture actions (their digits are the keys
// 1 to 7), then the rounded-corner and shadow switches. Every button has a bundled icon and
// names itself in a hover hint.
class CaptureOverlayToolbarPanel final : public SolidSurfaceView {
    Q_OBJECT

public:
    explicit CaptureOverlayToolbarPanel(QWidget* parent = nullptr);
    ~CaptureOverlayToolbarPanel() override;

    void syncToggles(const ScreenshotExportOptions& options);
    // The active tool's icon and the dashed switch take the drawing colour; the chosen swatch
    // is ringed.
    void syncAnnotation(std::optional<AnnotationTool> activeTool, AnnotationColor color, bool dashed);
    // Shown for region reviews only.
    void setAnnotationSegmentVisible(bool visible);
    // In display order, separators included (as plain widgets).
    const QList<QWidget*>& items() const { return m_items; }
    QToolButton* actionButton(CaptureOverlayAction action) const;
    QToolButton* toggleButton(CaptureExportOptionToggle toggle) const;
    QToolButton* toolButton(AnnotationTool tool) const;
    QToolButton* colorButton(AnnotationColor color) const;

    // A bundled icon painted in one colour.
    static QIcon tintedIcon(const QString& symbol, int pointSize, const QColor& tint);

signals:
    void actionChosen(CaptureOverlayAction action);
    void toggleChosen(CaptureExportOptionToggle toggle);
    // The button under the pointer and its name, or none.
    void hoverChanged(QToolButton* button, const QString& name);
    void toolChosen(AnnotationTool tool);
    void colorChosen(AnnotationColor color);
    void dashedChanged(bool dashed);
    void undoRequested();

private:
    CaptureToolbarHoverButton* addIconButton(const QString& symbol, const QString& name, int pointSize);
    void reportHover(CaptureToolbarHoverButton* button, const QString& name);
    void addSeparator();
    void buildAnnotationSegment();
    void addSwatch(AnnotationColor color);

    QHBoxLayout* m_layout;
    QList<QWidget*> m_items;
    QList<QToolButton*> m_actionButtons;
    QList<QToolButton*> m_toggleButtons;
    QList<QToolButton*> m_toolButtons;
    QList<QToolButton*> m_colorButtons;
    QToolButton* m_dashedButton = nullptr;
    QList<QWidget*> m_annotationSegment;
};

} // namespace quorvel
