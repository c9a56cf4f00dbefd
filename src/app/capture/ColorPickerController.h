#pragma once

#include "app/capture/ColorPickerView.h"
#include "core/capture/CaptureDisplaySnapshotSet.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace quorvel {

// The colour picker over every display: freezes them all, covers each with its frozen picture
// (nothing transparent lies over the live screen), and closes every display at the first
// click or Escape on any. Main thread.
class ColorPickerController : public QObject {
public:
    using Outcome = ColorPickerView::Outcome;
    using Completion = std::function<void(const Outcome&)>;
    // Throws CaptureDisplaySnapshotError.
    using Freeze = std::function<CaptureDisplaySnapshotSet()>;

    explicit ColorPickerController(
        Freeze freeze, ColorPickerView::PointerPixels pointerPixels = {}, QObject* parent = nullptr);
    ~ColorPickerController() override;

    // `completion` runs once, when the picker closes; at once when nothing can be frozen.
    void begin(Completion completion);
    const std::vector<std::unique_ptr<ColorPickerView>>& views() const { return m_views; }

private:
    void finish(const Outcome& outcome);
    // Asked until the window is mapped: a grab of an unmapped window is refused.
    void tryGrab();

    Freeze m_freeze;
    ColorPickerView::PointerPixels m_pointerPixels;
    Completion m_completion;
    std::vector<std::unique_ptr<ColorPickerView>> m_views;
    QTimer m_grabRetry;
    int m_grabTries = 0;
};

} // namespace quorvel
