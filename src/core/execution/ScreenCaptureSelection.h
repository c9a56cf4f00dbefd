#pragma once

#include "core/execution/ActionFailure.h"
#include "core/execution/ScreenCaptureSelected.h"

#include <QObject>

namespace quorvel {

// One capture's selection on the main thread: a countdown, the overlay, the freeze. It ends with
// exactly one of its signals, never from inside start(); a cancel from its owner ends it without
// any.
class ScreenCaptureSelection : public QObject {
    Q_OBJECT

public:
    ~ScreenCaptureSelection() override;

    virtual void start() = 0;
    // Stops the countdown or closes the overlay.
    virtual void cancel() = 0;

signals:
    void selected(const ScreenCaptureSelected& selected);
    // The user cancelled: no error, nothing to show.
    void cancelled();
    void failed(const ActionFailure& failure);

protected:
    ScreenCaptureSelection() = default;
};

} // namespace quorvel
