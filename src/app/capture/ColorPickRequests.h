#pragma once

#include "app/capture/ColorPickerController.h"
#include "core/windows/FocusReturnTarget.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace quorvel {

// The pickColor action: one picker at a time. A request while one is open says "Color picker
// is already active."; a pick is copied as text, said on the status line ("Copied: #RRGGBB")
// and in a short receipt; a failure is said on the status line; a cancel says nothing. Every
// request ends by handing the focus back. Main thread.
class ColorPickRequests : public QObject {
public:
    struct Hooks {
        ColorPickerController::Freeze freeze;
        std::function<void(const QString&)> setStatus;
        std::function<void(const QString&)> copyText;
        std::function<void(const QString&, double seconds)> showReceipt;
        std::function<void(const std::optional<FocusReturnTarget>&)> restoreFocus;
    };

    static constexpr double receiptSeconds = 2.4;

    explicit ColorPickRequests(Hooks hooks, QObject* parent = nullptr);

    void pickColor(const std::optional<FocusReturnTarget>& focusReturnTarget);
    // The open picker, or nothing.
    ColorPickerController* activePicker() const { return m_picker; }

private:
    void finish(const ColorPickerController* picker, const ColorPickerController::Outcome& outcome,
        const std::optional<FocusReturnTarget>& focusReturnTarget);

    Hooks m_hooks;
    QPointer<ColorPickerController> m_picker;
};

} // namespace quorvel
