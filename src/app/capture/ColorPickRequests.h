#pragma once

#include "app/capture/ColorPickerController.h"
#include "core/clipboard/ClipboardPasteboard.h"
#include "core/windows/FocusReturnTarget.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace quorvel {

// The pickColor action: one picker at a time. A request while one is open says "Color picker
// is already active."; a pick is copied as text, and once the clipboard took it said on the
// status line ("Copied: #RRGGBB") and in a short receipt; a failure is said on the status line;
// a cancel says nothing. Every request ends by handing the focus back. Main thread.
class ColorPickRequests : public QObject {
    Q_OBJECT

public:
    static constexpr double receiptSeconds = 2.4;

    // Without a pasteboard a pick is copied nowhere and said nowhere.
    ColorPickRequests(ColorPickerController::Freeze freeze, ColorPickerView::PointerPixels pointerPixels,
        std::shared_ptr<ClipboardPasteboard> pasteboard, QObject* parent = nullptr);

    void pickColor(const std::optional<FocusReturnTarget>& focusReturnTarget);
    // The open picker, or nothing.
    ColorPickerController* activePicker() const { return m_picker; }

signals:
    void statusChanged(const QString& text);
    void receiptRequested(const QString& text, double seconds);
    void focusRestoreRequested(const std::optional<FocusReturnTarget>& target);

private:
    void finish(const ColorPickerController* picker, const ColorPickerController::Outcome& outcome,
        const std::optional<FocusReturnTarget>& focusReturnTarget);

    ColorPickerController::Freeze m_freeze;
    ColorPickerView::PointerPixels m_pointerPixels;
    std::shared_ptr<ClipboardPasteboard> m_pasteboard;
    QPointer<ColorPickerController> m_picker;
};

} // namespace quorvel
