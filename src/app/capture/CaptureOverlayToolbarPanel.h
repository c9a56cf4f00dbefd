#pragma once

#include "app/views/SolidSurfaceView.h"
#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/CaptureExportOptionToggle.h"
#include "core/capture/CaptureOverlayAction.h"

#include <QList>

#include <functional>

class QHBoxLayout;
class QToolButton;

namespace quorvel {

class CaptureToolbarHoverButton;

// The floating toolbar of a selection under review: the seven capture actions (their digits
// are the keys 1 to 7), then the rounded-corner and shadow switches. Every button has a bundled
// icon and names itself in a hover hint.
class CaptureOverlayToolbarPanel final : public SolidSurfaceView {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(CaptureOverlayAction)> action;
        std::function<void(CaptureExportOptionToggle)> toggle;
        // The button under the pointer and its name, or none.
        std::function<void(QToolButton* button, const QString& name)> hover;
    };

    explicit CaptureOverlayToolbarPanel(Callbacks callbacks, QWidget* parent = nullptr);
    ~CaptureOverlayToolbarPanel() override;

    void syncToggles(const ScreenshotExportOptions& options);
    // In display order, separators included (as plain widgets).
    const QList<QWidget*>& items() const { return m_items; }
    QToolButton* actionButton(CaptureOverlayAction action) const;
    QToolButton* toggleButton(CaptureExportOptionToggle toggle) const;

    // A bundled icon painted in one colour.
    static QIcon tintedIcon(const QString& symbol, int pointSize, const QColor& tint);

private:
    CaptureToolbarHoverButton* addIconButton(const QString& symbol, const QString& name, int pointSize);
    void addSeparator();

    Callbacks m_callbacks;
    QHBoxLayout* m_layout;
    QList<QWidget*> m_items;
    QList<QToolButton*> m_actionButtons;
    QList<QToolButton*> m_toggleButtons;
};

} // namespace quorvel
